#include <cstdio>

int main()
{
    std::puts("Sorvani: the workbench window is not built yet.");
    return 0;
}
