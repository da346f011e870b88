// tickdate-lines: converts each line of its input as tickdate converts its
// arguments, one output line for every input line.
#include "lines_io.h"
#include "run_lines.h"

int main(int argc, char** argv) {
    tickdate::lines::set_up_standard_streams();
    tickdate::lines::Streams streams{{tickdate::lines::standard_input, nullptr, 0, 0},
                                     {tickdate::lines::standard_output, 0, 0},
                                     {tickdate::lines::standard_error, 0, 0}};
    return tickdate::lines::run_lines(argc, argv, streams);
}
