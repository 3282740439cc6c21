// The game's entry point; everything happens in engine::App.
int main() { return 0; }
