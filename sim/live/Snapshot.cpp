#include "Snapshot.h"

#include <nlohmann/json.hpp>

#include "LiveError.h"
#include "sim/output/OutputSet.h"
#include "sim/render/PngFile.h"

namespace sim::live {

void WriteSnapshot(const ScriptStep& step, Window& window, const LiveLayout& layout,
                   const SnapshotState& state) {
  Picture shown = window.ReadBack();
  if (shown.pixels.empty()) throw LiveError(step.where + ": cannot read back the window");
  render::Surface surface(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(shown.pixels.data()), CAIRO_FORMAT_RGB24, shown.width,
      shown.height, shown.width * 4));
  using nlohmann::ordered_json;
  const WindowFacts facts = window.Facts();
  // The glass in the window's pixels; pixel for pixel only where the picture is
  // at its own size.
  const bool ownSize = facts.picture.width == layout.width && facts.picture.height == layout.height;
  const auto rect = [&](double left, double top, double width, double height) {
    return ordered_json{{"left", facts.pictureX + static_cast<int>(left)},
                        {"top", facts.pictureY + static_cast<int>(top)},
                        {"width", static_cast<int>(width)},
                        {"height", static_cast<int>(height)}};
  };
  ordered_json glass = ordered_json::object();
  ordered_json rims = ordered_json::object();
  ordered_json buttons = ordered_json::object();
  const double rim = 3.0 * layout.scale;
  for (const PanelPlace& place : layout.panels) {
    const render::Rect& g = place.panel.glass;
    glass[place.display] = rect(place.left + g.left, g.top, g.Width(), g.Height());
    // The rim round the glass: its top edge, where the display with the keys is
    // framed.
    rims[place.display] = rect(place.left + g.left - rim, g.top - rim, g.Width() + 2 * rim, rim);
    ordered_json rects = ordered_json::array();
    for (const render::Rect& b : place.panel.buttons)
      rects.push_back(rect(place.left + b.left, b.top, b.Width(), b.Height()));
    buttons[place.display] = rects;
  }
  // The status lines' right margin, which no text may reach.
  const int margin = 6 * layout.scale;
  const ordered_json statusMargin =
      rect(layout.width - margin, layout.statusTop, margin, layout.height - layout.statusTop);
  const auto box = [](int x, int y, const Area& area) {
    return ordered_json{{"x", x}, {"y", y}, {"width", area.width}, {"height", area.height}};
  };
  ordered_json sidecar{
      {"scale", layout.scale},
      {"own_size", ownSize},
      {"glass", glass},
      {"rims", rims},
      {"buttons", buttons},
      {"status_margin", statusMargin},
      {"window", box(facts.x, facts.y, facts.size)},
      {"screen", box(facts.screenX, facts.screenY, facts.screen)},
      {"picture", box(facts.pictureX, facts.pictureY, facts.picture)},
      {"title", facts.title},
      {"status", state.status},
      {"status_columns", state.statusColumns},
      {"keys_lines", state.keyLines},
      {"box", state.box ? ordered_json{{"text", state.box->first}, {"refused", state.box->second}}
                        : ordered_json(nullptr)},
      {"help", state.help},
      {"steps", state.steps},
      {"module_paints", state.modulePaints},
      {"wakeups", state.wakeups},
      {"frames", state.frames},
  };
  const std::string places = sidecar.dump() + "\n";
  // The picture and its glass places, written as a run's outputs are: both or
  // neither.
  try {
    output::OutputSet outputs;
    output::OutputFile& picture = outputs.Open(step.text, "the snapshot");
    if (!render::WritePng(surface.get(), picture)) throw output::OutputError(picture.Failure());
    // Beside a picture file only: a snapshot sent to a device or a pipe makes
    // no file beside it.
    if (!picture.InPlace()) {
      output::OutputFile& sidecarFile =
          outputs.Open(step.text + ".json", "the snapshot's glass places");
      if (!sidecarFile.Write(places.data(), places.size()))
        throw output::OutputError(sidecarFile.Failure());
    }
    outputs.Commit();
  } catch (const output::OutputError& error) {
    throw LiveError(step.where + ": " + error.what());
  }
}

}  // namespace sim::live
