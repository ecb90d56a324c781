// Main of every test program that sets no application attribute of its own.

#include "TestSupport.h"

int main(int argc, char* argv[])
{
    return testsupport::runTests(argc, argv);
}
