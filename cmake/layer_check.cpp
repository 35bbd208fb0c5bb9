// The empty program a layer check links every object of one library into (see
// unpark_layer_check in Unpark.cmake): it only has to link, never to run.
int main() { return 0; }
