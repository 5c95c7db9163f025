// The desktop's browser (see url_opener.h).
#include "platform/url_opener.h"

#include <QDesktopServices>

namespace platform {
namespace {

// Sends a web address to the function set through useAddressOpener, or to the desktop's own
// handler while that function is empty.
std::function<void(const QUrl&)>& opener() {
  static std::function<void(const QUrl&)> o;
  return o;
}

}  // namespace

void openAddress(const QUrl& url) {
  if (opener())
    opener()(url);
  else
    QDesktopServices::openUrl(url);
}

void useAddressOpener(std::function<void(const QUrl&)> o) { opener() = std::move(o); }

}  // namespace platform
