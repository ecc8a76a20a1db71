// Reads the styles and edge records of a shape definition.
#pragma once
#include "flash/swf/ByteReader.h"
#include "flash/swf/Shapes.h"

namespace flash::swf {

class ShapeReader {
public:
    // `shapeVersion` is 1 to 4 (DefineShape to DefineShape4); it decides colours and style forms.
    static Shape readShape(ByteReader& in, int shapeVersion);
    static ShapeStyles readStyles(ByteReader& in, int shapeVersion);
    static FillStyle readFillStyle(ByteReader& in, int shapeVersion);
};

}  // namespace flash::swf
