// A shared library that loads but is no display module: it has no factory.

extern "C" int kavrin_not_a_display() {
  return 0;
}
