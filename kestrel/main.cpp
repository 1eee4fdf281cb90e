/*
 * Hands the command line to runKestrel() and returns its exit code.
 */
#include "entry.h"

int main(int argc, char **argv)
{
    return runKestrel(argc, argv);
}
