#pragma once

#include <QByteArrayView>

namespace zelkova {

// True when png begins with the PNG signature and an image header whose picture could be
// decoded from that many bytes at all (deflate expands at most 1032-fold), so that a few bytes
// cannot make the decoder allocate a huge picture.
bool pngHeaderFits(QByteArrayView png);

} // namespace zelkova
