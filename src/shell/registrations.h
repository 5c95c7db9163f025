// The shell's forms (System Variables) and the list of subsystems whose `registerAll` the
// application calls: the one place the run's registry is put together; a new subsystem folder
// adds one line to registerSubsystems.
#pragma once

namespace formbase {
class Registry;
}

namespace shell {

void registerAll(formbase::Registry& registry);
// Every subsystem's registerAll, the shell's included.
void registerSubsystems(formbase::Registry& registry);

}  // namespace shell
