// This program takes only the sources of its own folder: the shared test key pair is compiled in
// through this unit.
#include "tests/Core/Utils/CryptoTestKeys.cpp"
