/*
 * Paints a canvas's recorded shapes over pixels that already exist. The pixels are copied onto a
 * GDI surface, the shapes are drawn there in their stored order, so later ones cover earlier ones,
 * and the result is read back. Tools holds each shape's pen and brush in the device context for
 * the length of one drawing call.
 */
#include "SketchpadPixels.h"

#include <exception>
#include <memory>
#include <type_traits>

#include "simhost/windows/GdiSurface.h"

namespace validate {

namespace {

// A GDI object, deleted again when done.
using Object = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, decltype(&DeleteObject)>;

// The pen and brush of `shape` selected into `dc` for one drawing call.
class Tools {
 public:
  // The initialisers run in the order the members are declared, so the pen and brush exist before
  // they are selected. A shape without stroke or fill gets the stock null object, because the
  // context's current pen or brush would otherwise be used.
  Tools(HDC dc, const simhost::Shape& shape)
      : dc_(dc),
        pen_(shape.stroked ? CreatePen(PS_SOLID, shape.penWidth, shape.pen) : nullptr,
             &DeleteObject),
        brush_(shape.filled ? CreateSolidBrush(shape.fill) : nullptr, &DeleteObject),
        previousPen_(SelectObject(dc, pen_ ? pen_.get() : GetStockObject(NULL_PEN))),
        previousBrush_(SelectObject(dc, brush_ ? brush_.get() : GetStockObject(NULL_BRUSH))) {}
  // Puts the previous objects back before the members delete theirs: GDI does not delete a pen or
  // brush properly while it is selected.
  ~Tools() {
    SelectObject(dc_, previousPen_);
    SelectObject(dc_, previousBrush_);
  }
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;

 private:
  HDC dc_;
  Object pen_;
  Object brush_;
  HGDIOBJ previousPen_;
  HGDIOBJ previousBrush_;
};

std::vector<POINT> Points(const simhost::Shape& shape) {
  std::vector<POINT> points;
  points.reserve(shape.points.size());
  for (const auto& [x, y] : shape.points) points.push_back(POINT{x, y});
  return points;
}

void Draw(HDC dc, const simhost::Shape& shape) {
  using Kind = simhost::Shape::Kind;
  // front() and back() below need at least one point.
  if (shape.kind == Kind::Text || shape.points.empty()) return;
  const auto [x0, y0] = shape.points.front();
  const auto [x1, y1] = shape.points.back();
  if (shape.kind == Kind::Pixel) {
    SetPixelV(dc, x0, y0, shape.pen);
    return;
  }
  const Tools tools(dc, shape);
  const std::vector<POINT> points = Points(shape);
  const int count = static_cast<int>(points.size());
  switch (shape.kind) {
    case Kind::Rectangle:  // the shape keeps the corners drawn; GDI leaves out the far edges
      // With a one-pixel pen, corners at x 10 and 19 are passed as 10 and 20, and the outline's
      // right edge falls on 19.
      Rectangle(dc, x0, y0, x1 + 1, y1 + 1);
      break;
    case Kind::Ellipse:
      Ellipse(dc, x0, y0, x1 + 1, y1 + 1);
      break;
    case Kind::Polygon:
      Polygon(dc, points.data(), count);
      break;
    default:  // lines and polylines, their last point left out as GDI's LineTo leaves it
      Polyline(dc, points.data(), count);
      break;
  }
}

}  // namespace

// `pixels` must hold width times height values, as GDI reads that many. It is replaced only after
// all shapes are drawn, so a failure to get a surface leaves it as it was.
bool DrawSketchpadShapes(const simhost::Canvas& canvas, std::vector<std::uint32_t>& pixels) {
  if (canvas.shapes.empty()) return true;
  try {
    const simhost::GdiSurface surface(canvas.width, canvas.height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(canvas.width);
    // A negative height marks the first row as the top one; a positive one would turn the picture
    // upside down.
    info.bmiHeader.biHeight = -static_cast<LONG>(canvas.height);  // rows run top down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel, rows need no padding, so the vector's packed rows fit as they are.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(surface.Dc(), 0, 0, canvas.width, canvas.height, 0, 0, 0, canvas.height,
                      pixels.data(), &info, DIB_RGB_COLORS);
    for (const simhost::Shape& shape : canvas.shapes) Draw(surface.Dc(), shape);
    pixels = surface.Pixels();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace validate
