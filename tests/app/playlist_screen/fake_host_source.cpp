// The scripted host of the bridge tests, compiled into this program as well.
#include "app/bridges/fake_host.cpp"
