// Writes the styles and edge records of a shape definition with the fewest bits.
#pragma once
#include "flash/swf/ByteWriter.h"
#include "flash/swf/Shapes.h"

namespace flash::swf {

class ShapeWriter {
public:
    static void writeShape(ByteWriter& out, const Shape& shape, int shapeVersion);
    static void writeStyles(ByteWriter& out, const ShapeStyles& styles, int shapeVersion);
    static void writeFillStyle(ByteWriter& out, const FillStyle& fill, int shapeVersion);
};

}  // namespace flash::swf
