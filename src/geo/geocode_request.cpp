/*
 * Asks the geocoding service for the address of a position over HTTPS with libcurl.
 * fetchReverseGeocode() builds the URL, sets the limits and hands the transfer to perform(), which
 * runs it in slices so that whileWaiting() gets its turn. The body arrives in pieces at collect(),
 * which gathers them in an Answer local to the call.
 */
#include "geo/geocode_request.h"

#include <curl/curl.h>

#include <charconv>
#include <cmath>
#include <mutex>

#include "app_core/waiting.h"

namespace geo {
namespace {

// cap has to be set before the transfer starts: at 0 collect() refuses the first byte.
struct Answer {
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* a = static_cast<Answer*>(user);
  size_t n = size * count;
  // The piece that would pass the cap is refused whole: with a cap of 1000, 900 bytes held and 200
  // arriving, the body stays at 900.
  if (a->body.size() + n > a->cap) {
    a->tooLarge = true;
    return 0;  // ends the transfer
  }
  a->body.append(data, n);
  return n;
}

std::string percentEncoded(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // unsigned char keeps bytes above 127 from turning negative, which isalnum() and the index into
  // hex could not take. "a+b" becomes "a%2Bb".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The transfer, with the screen kept drawn while the answer is awaited.
CURLcode perform(CURL* easy) {
  CURLM* multi = curl_multi_init();
  // Without a multi handle the request still runs, but blocking, with no turn for whileWaiting().
  if (!multi) return curl_easy_perform(easy);
  curl_multi_add_handle(multi, easy);
  CURLcode rc = CURLE_OK;
  for (int running = 1; running;) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      rc = CURLE_RECV_ERROR;
      break;
    }
    if (!running) break;
    app_core::whileWaiting();
    // Returns when the connection has something to do or after 40 ms, so the loop also comes round
    // while the service is silent.
    if (curl_multi_poll(multi, nullptr, 0, 40, nullptr) != CURLM_OK) {
      rc = CURLE_RECV_ERROR;
      break;
    }
  }
  int left = 0;
  // The transfer's own result comes only through this queue, which is read before the handle is
  // removed; an error from the loop is kept.
  while (CURLMsg* m = curl_multi_info_read(multi, &left))
    if (m->msg == CURLMSG_DONE && m->easy_handle == easy && rc == CURLE_OK) rc = m->data.result;
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  return rc;
}

}  // namespace

std::string formatCoordinate(double degrees) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed, 6);
  return std::string(buf, r.ptr);
}

std::string requestTarget(double latitude, double longitude, const std::string& key) {
  return "/maps/api/geocode/xml?latlng=" + formatCoordinate(latitude) + "," + formatCoordinate(longitude) +
         "&key=" + percentEncoded(key);
}

std::optional<std::string> fetchReverseGeocode(const GeocodingConfig& config, double latitude, double longitude) {
  // NaN and infinity have no decimal form to send, so they are refused before any connection is
  // made.
  if (!std::isfinite(latitude) || !std::isfinite(longitude)) return std::nullopt;
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) return std::nullopt;
  std::string url = "https://" + config.host + requestTarget(latitude, longitude, config.key);
  Answer answer;
  answer.cap = config.maxAnswerBytes;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are not followed, so the key in the query is not sent on to another host.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!config.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, config.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, config.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, config.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // This stops an answer whose announced length is over the cap; collect() stops one that
  // announces none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(config.maxAnswerBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
  CURLcode rc = perform(curl);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK || answer.tooLarge) return std::nullopt;
  return answer.body;
}

}  // namespace geo
