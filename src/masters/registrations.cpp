/*
 * Fills the registry with launch actions: master forms, browse filters over a caller's table, and
 * the duplicate work code removal. Form entries share one opener, which raises an open form or
 * makes, loads and shows a new one. The other entries run directly and do nothing when the session
 * or user io they need is null.
 */
#include "masters/registrations.h"

#include "formbase/core/registry.h"
#include "masters/browse_filters.h"
#include "masters/forms.h"
#include "masters/master_form.h"
#include "masters/programs/fixmoptb.h"

namespace masters {
namespace {

using Maker = MasterForm* (*)(const formbase::FormContext&);

// The id is kept as a bare pointer, so it must outlive the registry entry; string literals do.
formbase::Opener opener(const char* id, Maker make) {
  return [id, make](const formbase::LaunchContext& c) {
    if (c.raise && c.raise(id)) return;  // the open one comes to the front
    MasterForm* f = make(c.form);
    // Until show() takes the form nothing else holds it, so a failed load or an absent show
    // deletes it here.
    if (!f->load() || !c.show) {
      delete f;
      return;
    }
    c.show(f);
  };
}

}  // namespace

void registerAll(formbase::Registry& r) {
  r.add("zuser", opener("zuser", makeZuser));
  r.add("zdept", opener("zdept", makeZdept));
  r.add("zprior", opener("zprior", makeZprior));
  r.add("kvmoptab", opener("kvmoptab", makeKvmoptab));
  r.add("kvtown", opener("kvtown", makeKvtown));
  r.add("mail", opener("mail", makeMail));
  r.add("rdclass", opener("rdclass", makeRdclass));
  r.add("rdtype", opener("rdtype", makeRdtype));
  r.add("kvroad", opener("kvroad", makeKvroad));
  r.add("zname", opener("zname", makeZname));
  // The browse filters over a caller's open table (the context's session).
  using Spec = formbase::BrowseFilterSpec (*)();
  const std::pair<const char*, Spec> filters[] = {{"brsroad", brsroadSpec}, {"brszname", brsznameSpec},
                                                  {"brsmoptb", brsmoptbSpec}};
  // The function pointer is copied into the lambda because the array ends with this call.
  for (auto [id, spec] : filters)
    r.add(id, [spec](const formbase::LaunchContext& c) {
      data::KeptFilter kept;  // a caller's table comes without a filter kept beside it
      if (c.form.session) formbase::runBrowseFilter(spec(), c.form, kept, c.parent);
    });
  r.add("fixmoptb", [](const formbase::LaunchContext& c) {
    if (c.io) fixmoptb(c.form.dataFolder, *c.io);
  });
}

}  // namespace masters
