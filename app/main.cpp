#include "app/Entry.h"

int main(int argc, char** argv)
{
    return vistrel::RunEntry(argc, argv);
}
