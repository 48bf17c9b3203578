// Holds the test programs' shared precompiled header (cmake/KxTargets.cmake,
// kx_test): a program of its own so that it is compiled with exactly the
// test programs' flags.
int main() { return 0; }
