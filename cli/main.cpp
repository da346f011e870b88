// tickdate: converts each argument between a Unix time value and a local
// date and time under the zone rule in TZ.
#include <cstdio>

#include "driver.h"
#include "platform.h"

int main(int argc, char** argv) {
    tickdate::set_up_standard_streams();
    return tickdate::run_tickdate(argc, argv, stdout, stderr);
}
