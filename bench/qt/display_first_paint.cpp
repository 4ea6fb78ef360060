// The windows of bare_first_paint.cpp through the runtime and the Qt display: thread 1 opens the
// frame, the child window runs on a thread of its own with its 15 rows bound to a tree list, and
// the program closes once the list has first been painted.
#include <string>

#include "platform/qt/qt_host.h"
#include "platform/runtime/core/program_main.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "platform/runtime/window/list_binding.h"
#include "platform/runtime/window/window.h"

namespace {

struct Row {
  rt::FixedText<40> text;
  long level = 0;
};

// Index 0 gives the text, 6 the level and 5 a constant zero; any other index, 1 to 4 included,
// gives kNoColour, so no row carries a colour of its own.
rt::FieldValue GetField(const Row& row, int field_index) {
  if (field_index == 0) return row.text.Str();
  if (field_index == 5) return 0L;
  if (field_index == 6) return row.level;
  return rt::kNoColour;
}

// Only the level can be written; a value for any other index is dropped.
void SetField(Row& row, int field_index, long value) {
  if (field_index == 6) row.level = value;
}

// Must stay equal to the table in bare_first_paint.cpp, or the two programs would paint different
// trees. A row belongs to the nearest earlier row of a lower level: Altas (3) lies under Empleados
// (2), which lies under Nomina (1).
constexpr struct {
  const char* text;
  long level;
} kRows[] = {{"Administracion", 1},
             {"Instalacion de Archivos", 2},
             {"Companias de Acceso", 2},
             {"Nomina", 1},
             {"Empleados", 2},
             {"Altas", 3},
             {"Bajas", 3},
             {"Pagos", 2},
             {"Prestamos", 2},
             {"Solicitudes", 3},
             {"Abonos", 3},
             {"Reportes", 1},
             {"Mensuales", 2},
             {"Anuales", 2},
             {"Ayuda", 1}};

// Shared by both threads, each with its own window, which the caller has already opened. A closing
// event leaves the loop without another Display.
void RunLoop(rt::Window& window) {
  for (;;) {
    const int code = window.NextEvent().code;
    if (code == rt::event::CloseWindow || code == rt::event::CloseDown) break;
    window.Display();
  }
  window.Close();
}

// The queue is filled and bound before Open, so the list has its 15 rows from the start. Queue,
// binding and window are declared in that order, so the window is destroyed first, while what it
// was bound to still exists.
void Child() {
  rt::WindowDefinition definition;
  definition.label = "BENCH$child";
  definition.kind = rt::WindowKind::MdiChild;
  definition.size = {211, 250};
  definition.font = {"MS Sans Serif", 8, 400};
  definition.controls = {{.field = 1,
                          .name = "?Tree",
                          .kind = rt::ControlKind::List,
                          .at = {4, 4, 203, 242},
                          .format = "88L(2)*ITQ'Nombre del Procedimiento'"}};
  rt::Queue<Row> rows;
  for (const auto& row : kRows) {
    rows.Buffer().text.Set(row.text);
    rows.Buffer().level = row.level;
    rows.Append();
  }
  rt::QueueBinding<Row> binding(rows);
  rt::Window window(definition, "Bench:Child");
  window.BindList(1, binding);
  window.Open();
  RunLoop(window);
}

// Opens the frame before starting the child's thread, then stays in its own event loop.
int Frame() {
  rt::WindowDefinition definition;
  definition.label = "BENCH$frame";
  definition.kind = rt::WindowKind::ApplicationFrame;
  definition.size = {366, 320};
  rt::Window window(definition, "Bench:Frame");
  window.Open();
  rt::Start("Bench:Child", &Child, 25000);
  RunLoop(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With this option the run ends without a user, at the first paint of the child's list, the only
  // one here.
  qtdisplay::HostOptions options;
  options.close_after_first_list_paint = true;
  return rt::Main(
      argc, argv, [](int, char**) { return Frame(); }, qtdisplay::HostFactory(options));
}
