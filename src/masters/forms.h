// The master-file entry forms, each made over the given folders; call load() before showing.
#pragma once
#include <string>

#include "formbase/core/form_context.h"

namespace masters {

class MasterForm;

MasterForm* makeZuser(const formbase::FormContext& c);    // users
MasterForm* makeZdept(const formbase::FormContext& c);    // departments
MasterForm* makeZprior(const formbase::FormContext& c);   // priorities
MasterForm* makeKvmoptab(const formbase::FormContext& c); // work codes
MasterForm* makeKvtown(const formbase::FormContext& c);   // townships
MasterForm* makeMail(const formbase::FormContext& c);     // mail routes
MasterForm* makeRdclass(const formbase::FormContext& c);  // road classes
MasterForm* makeRdtype(const formbase::FormContext& c);   // road surface types
MasterForm* makeKvroad(const formbase::FormContext& c);   // road sections
MasterForm* makeZname(const formbase::FormContext& c);    // constituents

inline constexpr const char* kPickHint = "Press F10 or RIGHT MOUSE CLICK to select";

}  // namespace masters
