// tickdate-lines: converts each line of its input as tickdate converts its
// arguments, one output line for every input line.
#include "lines_io.h"
#include "run_lines.h"

int main(int argc, char** argv) {
    tickdate::lines::set_up_standard_streams();
    tickdate::lines::catch_stop_signals();
    tickdate::lines::Streams streams{{tickdate::lines::standard_input, nullptr, 0, 0},
                                     {tickdate::lines::standard_output, 0, 0},
                                     {tickdate::lines::standard_error, 0, 0}};
    const int status = tickdate::lines::run_lines(argc, argv, streams);
    // A signal that came after the last write still ends the run by itself.
    if (const int signal_number = tickdate::lines::stop_signal(); signal_number != 0) {
        tickdate::lines::end_by_signal(signal_number);
    }
    return status;
}
