#include "driver.h"

int main(int argc, char* argv[])
{
    return Assemble(argc, argv);
}
