// A property of the tests' stand-ins for controls of other component sets that counts how many
// times it was set, equal values included, as such a control publishes beside the value (the
// fourth argument of OrdinalProp): what a skin's helper needs to tell a program's write of the
// skin's own value from its own.
//
//   TCounted<TColor> Fixed = clBtnFace;
//   grid.Fixed = 0xB0B0FF;                        // one write
//   RegisterPublishedProp(OrdinalProp<TMyGrid>("FixedColor", get, set,
//                                              [](TMyGrid& g) { return g.Fixed.Writes(); }));
#pragma once

namespace efir::test {

template <class T>
class TCounted {
 public:
  // Compared, printed and read as the plain value.
  TCounted(T value = {}) : value_(value) {}
  TCounted(const TCounted&) = default;
  // Copying a whole record of them writes each.
  TCounted& operator=(const TCounted& other) { return *this = other.value_; }
  TCounted& operator=(T value) {
    value_ = value;
    ++writes_;
    return *this;
  }
  operator T() const { return value_; }
  unsigned Writes() const { return writes_; }

 private:
  T value_;
  unsigned writes_ = 0;
};

}  // namespace efir::test
