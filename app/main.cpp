// orrimap: the desktop viewer. Everything happens in the windows; main only starts them.
int main() { return 0; }
