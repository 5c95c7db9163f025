// A local HTTPS server on 127.0.0.1 for the geocoding tests: a certificate made by the test with
// the openssl command, a small Python server started by the test that answers every GET with the
// answer set last and records each request's target and header names.
#pragma once
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace geotest {

struct SeenRequest {
  std::string target;                // path and query as sent
  std::vector<std::string> headers;  // header names, lower case, sorted
};

class LocalHttpsServer {
 public:
  LocalHttpsServer();
  ~LocalHttpsServer();
  LocalHttpsServer(const LocalHttpsServer&) = delete;
  LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

  bool running() const { return port_ > 0; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string certificate() const { return folder_.file("cert.pem"); }  // the authority to trust
  void answer(const std::string& body);   // what the next requests get
  void delayAnswers(int seconds);         // the server waits this long before answering
  std::vector<SeenRequest> requests() const;

 private:
  testsupport::TempFolder folder_{"cw_https"};
  int pid_ = -1;
  int port_ = 0;
};

// An answer of the service with one formatted address (XML-escaped by the caller as needed).
std::string okAnswer(const std::string& formattedAddress);
std::string statusAnswer(const std::string& status);

}  // namespace geotest
