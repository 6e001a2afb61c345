// This program takes only the sources of its own folder: the shared test web server is compiled in
// through this unit.
#include "tests/Core/Network/Legacy/TinyHTTPServer.cpp"
