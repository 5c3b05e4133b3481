#include "support/TestDevserver.h"

namespace Testing {

TestDevserver::TestDevserver() : TestDevserver(DefaultOptions()) {}

TestDevserver::TestDevserver(Devserver::ServerOptions options) : server_(std::move(options)) {
    server_.Start();
}

TestDevserver::~TestDevserver() {
    server_.Stop();
}

Devserver::ServerOptions TestDevserver::DefaultOptions() {
    Devserver::ServerOptions options;
    options.dataDir = DataDir();
    return options;
}

std::string TestDevserver::DataDir() {
    return std::string(QUILLFEN_SOURCE_DIR) + "/data";
}

} // namespace Testing
