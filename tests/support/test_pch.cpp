// Does nothing when run: its target only precompiles GoogleTest's header for every test program.
int main() {
    return 0;
}
