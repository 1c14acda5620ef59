#pragma once

#include <cstddef>

#include <QByteArrayView>

#include "dxf/drawing_model.h"

// Counts that let a fuzz target hold a reader or a pass to what its input can justify.
namespace zelkova::fuzz {

// The records of every table of the drawing, nested ones (block references of a definition,
// spline points, knots and weights, declared polyline vertices) included.
std::size_t recordCount(const TDrawing& drawing);

// The most lines the text can hold: its line breaks (CR, LF, CR LF counted once each) plus one.
std::size_t lineCount(QByteArrayView text);

} // namespace zelkova::fuzz
