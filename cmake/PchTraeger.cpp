// The source of the targets that hold the precompiled headers (cmake/K47.cmake).
int main() { return 0; }
