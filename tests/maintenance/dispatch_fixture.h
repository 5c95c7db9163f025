// A lookups fixture that says where a maintenance dispatcher sends a binding name.
#pragma once
#include <string>

#include "support/lookup_fixture.h"
#include "lookups/dispatch.h"

namespace mtt {

struct DispatchFolder : lkt::LookupFixture {
  // A table of another module of the family that only needs to be present.
  void present(const std::string& name);
  void set(const std::string& name, const std::string& v) { declare(name, xbase::Value::character(v)); }
  // The picker or program the binding name reaches, or the message said; "" for nothing.
  std::string reaches(const lookups::Dispatcher& d, const std::string& binding);
  // Sends the binding name through `kbrmpop` and answers the picker shown with `action`.
  void kbrmpop(const std::string& binding, lkt::PickerAction action);
};

// With the maintenance pickers registered.
struct PickerFolder : DispatchFolder {
  PickerFolder();
};

}  // namespace mtt
