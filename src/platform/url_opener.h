// Opening a web address in the desktop's browser (the map of a call, the web site).
#pragma once
#include <QUrl>
#include <functional>

namespace platform {

void openAddress(const QUrl& url);

// Tests catch the addresses instead of starting a browser (empty function: the desktop's again).
void useAddressOpener(std::function<void(const QUrl&)> opener);

}  // namespace platform
