// eevault [--dir DIR] [--today YYYY-MM-DD] [--printer none|pdf:PATH|system]

#include "app/run_program.h"

int main(int argc, char *argv[])
{
    return ee::app::run_program(argc, argv);
}
