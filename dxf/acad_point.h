#pragma once

namespace zelkova {

// A point of the drawing in drawing units; also serves as a vector (extrusions, axes) and as a
// triple of factors (block scales). Copied by value everywhere.
struct TAcadPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const TAcadPoint&, const TAcadPoint&) = default;
};

} // namespace zelkova
