/*
 * Makes a self-signed certificate with openssl, forks a Python HTTPS server and talks to it
 * through files in a temporary folder. The server publishes its port and a request log there; the
 * test side puts in the answer and the delay. When a step of the start fails the port stays 0,
 * which is what running() tests.
 */
#include "support/https_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace geotest {
namespace {

// Binding to port 0 lets the system pick a free port, published by a rename so that the parent
// never reads half a number. A request is logged before the delay, so it is visible while its
// answer is still held back. The answer is read after the delay, so a change made meanwhile is
// what gets sent.
const char* kServer = R"PY(
import http.server, json, os, ssl, sys, time
folder = sys.argv[1]
def path(name): return os.path.join(folder, name)
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        with open(path("requests.log"), "a") as log:
            log.write(json.dumps({"target": self.path, "headers": sorted(k.lower() for k in self.headers.keys())}) + "\n")
        try:
            time.sleep(int(open(path("delay")).read()))
        except (OSError, ValueError):
            pass
        body = open(path("answer.xml"), "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", "application/xml; charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(path("cert.pem"), path("key.pem"))
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(path("port.tmp"), "w") as f:
    f.write(str(server.server_port))
os.rename(path("port.tmp"), path("port"))
server.serve_forever()
)PY";

std::string python() { return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

LocalHttpsServer::LocalHttpsServer() {
  std::string dir = folder_.path();
  std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                     "subjectAltName=IP:127.0.0.1 -keyout '" + dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return;
  folder_.touch("server.py", kServer);
  // Must come before the fork: the handler opens answer.xml on every GET and has no fallback.
  answer(statusAnswer("ZERO_RESULTS"));
  pid_ = ::fork();
  if (pid_ == 0) {
    std::string py = python(), script = folder_.file("server.py");
    ::execlp(py.c_str(), py.c_str(), script.c_str(), dir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits at most 200 times 25 ms, about 5 seconds, for the port file.
  for (int i = 0; i < 200 && port_ == 0; ++i) {
    if (folder_.has("port")) port_ = std::stoi(readFile(folder_.file("port")));
    else std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

// The guard matters because pid_ is -1 when no child was started, and kill with -1 signals every
// process the user may reach. Waiting here ends the child before folder_ is destroyed.
LocalHttpsServer::~LocalHttpsServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

// The rename swaps the answer in one step, so a request in progress reads either the old body or
// the new one.
void LocalHttpsServer::answer(const std::string& body) {
  folder_.touch("answer.tmp", body);
  std::filesystem::rename(folder_.file("answer.tmp"), folder_.file("answer.xml"));
}

void LocalHttpsServer::delayAnswers(int seconds) { folder_.touch("delay", std::to_string(seconds)); }

// Before the first request there is no log; readFile then gives an empty string and the result is
// empty.
std::vector<SeenRequest> LocalHttpsServer::requests() const {
  std::vector<SeenRequest> out;
  std::istringstream log(readFile(folder_.file("requests.log")));
  std::string line;
  // Each line: {"target": "...", "headers": ["a", "b"]}; the targets hold no quotes.
  while (std::getline(log, line)) {
    SeenRequest r;
    // 11 is the length of the searched text, so t lands on the target's first character.
    size_t t = line.find("\"target\": \"") + 11;
    r.target = line.substr(t, line.find('"', t) - t);
    size_t h = line.find('[');
    std::string list = line.substr(h + 1, line.find(']') - h - 1);
    // Steps from one opening quote to the next by skipping the closing one: in "a", "b" q goes
    // from 0 past the quote at 2 to 5.
    for (size_t q = list.find('"'); q != std::string::npos; q = list.find('"', list.find('"', q + 1) + 1)) {
      size_t e = list.find('"', q + 1);
      r.headers.push_back(list.substr(q + 1, e - q - 1));
    }
    out.push_back(r);
  }
  return out;
}

// The second result makes it visible when a caller takes an address other than the first.
std::string okAnswer(const std::string& formattedAddress) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>OK</status>\n <result>\n"
         "  <type>street_address</type>\n  <formatted_address>" + formattedAddress +
         "</formatted_address>\n </result>\n <result>\n  <formatted_address>SECOND</formatted_address>\n"
         " </result>\n</GeocodeResponse>\n";
}

std::string statusAnswer(const std::string& status) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse>\n <status>" + status +
         "</status>\n <error_message>The provided API key is invalid.</error_message>\n</GeocodeResponse>\n";
}

}  // namespace geotest
