// Reads a running program through the accessibility bus, as a screen reader does: its tree of
// objects (role, name, text, value, actions), or one action done on an object found by name.
// Usage:
//   atspi-tree --enable                          turns accessibility on for the session's programs
//   atspi-tree --list                            names the programs registered, one a line
//   atspi-tree [--wait SECONDS] PROGRAM          prints PROGRAM's tree, one object a line
//   atspi-tree [--wait SECONDS] PROGRAM --do NAME ACTION
//                                                does ACTION on the first object named NAME
//   atspi-tree [--wait SECONDS] PROGRAM --type NAME TEXT
//                                                inserts TEXT at the end of the first editable
//                                                text named NAME, as a screen reader's user types
//   atspi-tree [--wait SECONDS] PROGRAM --set NAME TEXT
//                                                makes TEXT the whole text of that object
//   atspi-tree [--wait SECONDS] PROGRAM --choose NAME N
//                                                chooses item N (from 1) of that object: a
//                                                table's row, or the child it presses (a tab)
// NAME may also be a path of child indexes from the program, "/i/j/...", as a screen reader
// follows the objects it is told of (the focus moving there).
// PROGRAM is the name the program registers with the bus (its application name). The session bus
// is the one DBUS_SESSION_BUS_ADDRESS names. Exit code 0 when the program and the object are
// found (and the action done), 1 when not, 2 for a wrong command line.

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct GFreer {
  void operator()(void* p) const { g_free(p); }
};
using GText = std::unique_ptr<gchar, GFreer>;
struct ObjectUnref {
  void operator()(void* p) const { g_object_unref(p); }
};
template <typename T>
using Ref = std::unique_ptr<T, ObjectUnref>;

// A call's answer, with the error it may have left cleared.
template <typename T>
T Checked(T value, GError*& error) {
  if (error != nullptr) g_clear_error(&error);
  return value;
}

std::string Name(AtspiAccessible* object) {
  GError* error = nullptr;
  GText name(Checked(atspi_accessible_get_name(object, &error), error));
  return name ? name.get() : "";
}

// Text as one quoted line: quotes, backslashes and line breaks escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Describe(AtspiAccessible* object) {
  GError* error = nullptr;
  GText role(Checked(atspi_accessible_get_role_name(object, &error), error));
  std::string line = std::string(role ? role.get() : "unknown") + " " + Quoted(Name(object));
  if (Ref<AtspiText> text{atspi_accessible_get_text_iface(object)}) {
    GText content(Checked(atspi_text_get_text(text.get(), 0, -1, &error), error));
    line += " text=" + Quoted(content ? content.get() : "");
  }
  if (Ref<AtspiValue> value{atspi_accessible_get_value_iface(object)}) {
    char number[64];
    std::snprintf(number, sizeof number, "%g",
                  Checked(atspi_value_get_current_value(value.get(), &error), error));
    line += std::string(" value=") + number;
  }
  if (Ref<AtspiAction> action{atspi_accessible_get_action_iface(object)}) {
    const gint count = Checked(atspi_action_get_n_actions(action.get(), &error), error);
    std::string names;
    for (gint i = 0; i < count; ++i) {
      GText name(Checked(atspi_action_get_action_name(action.get(), i, &error), error));
      names += std::string(names.empty() ? "" : ",") + (name ? name.get() : "");
    }
    if (!names.empty()) line += " actions=" + names;
  }
  return line;
}

void Print(AtspiAccessible* object, int depth) {
  std::printf("%*s%s\n", depth * 2, "", Describe(object).c_str());
  GError* error = nullptr;
  const gint count = Checked(atspi_accessible_get_child_count(object, &error), error);
  for (gint i = 0; i < count; ++i) {
    Ref<AtspiAccessible> child{
        Checked(atspi_accessible_get_child_at_index(object, i, &error), error)};
    if (child) Print(child.get(), depth + 1);
  }
}

bool Editable(AtspiAccessible* object) {
  return Ref<AtspiEditableText>{atspi_accessible_get_editable_text_iface(object)} != nullptr;
}

// The index of the object's action named `wanted`; -1 when it has none so named.
gint ActionIndex(AtspiAction* action, const std::string& wanted) {
  GError* error = nullptr;
  const gint count = Checked(atspi_action_get_n_actions(action, &error), error);
  for (gint i = 0; i < count; ++i) {
    GText name(Checked(atspi_action_get_action_name(action, i, &error), error));
    if (name && wanted == name.get()) return i;
  }
  return -1;
}

bool HasAction(AtspiAccessible* object, const std::string& wanted) {
  Ref<AtspiAction> action{atspi_accessible_get_action_iface(object)};
  return action && ActionIndex(action.get(), wanted) >= 0;
}

// What an object found by name must also be: editable for text to be written into it (a label
// and the entry it names share their name), doing `action` for an action (a window and its
// button may share theirs).
struct Wanted {
  bool editable = false;
  const char* action = nullptr;
};

bool Fits(AtspiAccessible* object, const Wanted& wanted) {
  return (!wanted.editable || Editable(object)) &&
         (wanted.action == nullptr || HasAction(object, wanted.action));
}

// The object at `path` ("/i/j/...", child indexes from `object`); null when there is none.
Ref<AtspiAccessible> At(AtspiAccessible* object, const std::string& path) {
  Ref<AtspiAccessible> at{g_object_ref(object)};
  for (std::size_t from = 1; from < path.size() && at;) {
    const std::size_t to = std::min(path.find('/', from), path.size());
    GError* error = nullptr;
    at.reset(Checked(atspi_accessible_get_child_at_index(
                         at.get(), std::atoi(path.substr(from, to - from).c_str()), &error),
                     error));
    from = to + 1;
  }
  return at;
}

// The first object named `name` at or below `object` that fits `wanted`, depth first; or the one
// at the path `name` gives when it starts with '/'.
Ref<AtspiAccessible> Find(AtspiAccessible* object, const std::string& name, const Wanted& wanted) {
  if (!name.empty() && name.front() == '/') {
    Ref<AtspiAccessible> at = At(object, name);
    return at && Fits(at.get(), wanted) ? std::move(at) : nullptr;
  }
  if (Name(object) == name && Fits(object, wanted)) {
    return Ref<AtspiAccessible>{g_object_ref(object)};
  }
  GError* error = nullptr;
  const gint count = Checked(atspi_accessible_get_child_count(object, &error), error);
  for (gint i = 0; i < count; ++i) {
    Ref<AtspiAccessible> child{
        Checked(atspi_accessible_get_child_at_index(object, i, &error), error)};
    if (!child) continue;
    if (auto found = Find(child.get(), name, wanted)) return found;
  }
  return nullptr;
}

// The programs registered with the bus.
std::vector<Ref<AtspiAccessible>> Programs() {
  GError* error = nullptr;
  Ref<AtspiAccessible> desktop{atspi_get_desktop(0)};
  const gint count = Checked(atspi_accessible_get_child_count(desktop.get(), &error), error);
  std::vector<Ref<AtspiAccessible>> programs;
  for (gint i = 0; i < count; ++i) {
    Ref<AtspiAccessible> program{
        Checked(atspi_accessible_get_child_at_index(desktop.get(), i, &error), error)};
    if (program) programs.push_back(std::move(program));
  }
  return programs;
}

void ListPrograms() {
  for (const auto& program : Programs()) std::printf("%s\n", Name(program.get()).c_str());
}

// The program registered under `name` that shows at least one window.
Ref<AtspiAccessible> FindProgram(const std::string& name) {
  GError* error = nullptr;
  for (auto& program : Programs()) {
    if (Name(program.get()) == name &&
        Checked(atspi_accessible_get_child_count(program.get(), &error), error) > 0) {
      return std::move(program);
    }
  }
  return nullptr;
}

// Inserts `text` at the end of the object's text, or makes it the whole text (`replace`).
bool Write(AtspiAccessible* object, const std::string& text, bool replace) {
  Ref<AtspiEditableText> editable{atspi_accessible_get_editable_text_iface(object)};
  Ref<AtspiText> plain{atspi_accessible_get_text_iface(object)};
  if (!editable || !plain) return false;
  GError* error = nullptr;
  if (replace) {
    return Checked(atspi_editable_text_set_text_contents(editable.get(), text.c_str(), &error),
                   error) != FALSE;
  }
  const gint end = Checked(atspi_text_get_character_count(plain.get(), &error), error);
  // The length in characters, as screen readers give it and Qt reads it (Qt cuts or pads the
  // text to that many characters: a length in bytes padded it with nulls).
  const auto length = static_cast<gint>(g_utf8_strlen(text.c_str(), -1));
  return Checked(atspi_editable_text_insert_text(editable.get(), end, text.c_str(), length, &error),
                 error) != FALSE;
}

bool DoAction(AtspiAccessible* object, const std::string& wanted) {
  Ref<AtspiAction> action{atspi_accessible_get_action_iface(object)};
  if (!action) return false;
  const gint index = ActionIndex(action.get(), wanted);
  GError* error = nullptr;
  return index >= 0 && Checked(atspi_action_do_action(action.get(), index, &error), error) != FALSE;
}

// Chooses item `number` (from 1): a table's row, else the child's first action (a tab's Press).
bool Choose(AtspiAccessible* object, int number) {
  GError* error = nullptr;
  if (Ref<AtspiTable> table{atspi_accessible_get_table_iface(object)}) {
    return Checked(atspi_table_add_row_selection(table.get(), number - 1, &error), error) != FALSE;
  }
  Ref<AtspiAccessible> child{
      Checked(atspi_accessible_get_child_at_index(object, number - 1, &error), error)};
  if (!child) return false;
  Ref<AtspiAction> action{atspi_accessible_get_action_iface(child.get())};
  return action && Checked(atspi_action_do_action(action.get(), 0, &error), error) != FALSE;
}

// Sets the accessibility bus's IsEnabled, which a screen reader sets when it starts: programs
// (and the bus itself, started on demand) then publish their objects.
bool Enable() {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (bus == nullptr) {
    std::fprintf(stderr, "atspi-tree: no session bus: %s\n", error.message);
    dbus_error_free(&error);
    return false;
  }
  DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                   "org.freedesktop.DBus.Properties", "Set");
  const char* interface = "org.a11y.Status";
  const char* property = "IsEnabled";
  dbus_bool_t on = TRUE;
  DBusMessageIter args, variant;
  dbus_message_iter_init_append(call, &args);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &interface);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &property);
  dbus_message_iter_open_container(&args, DBUS_TYPE_VARIANT, "b", &variant);
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &on);
  dbus_message_iter_close_container(&args, &variant);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, 10000, &error);
  dbus_message_unref(call);
  const bool done = reply != nullptr;
  if (done) {
    dbus_message_unref(reply);
  } else {
    std::fprintf(stderr, "atspi-tree: the accessibility bus did not answer: %s\n", error.message);
    dbus_error_free(&error);
  }
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return done;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: atspi-tree --enable | --list\n"
      "       atspi-tree [--wait SECONDS] PROGRAM [--do NAME ACTION | --type|--set NAME TEXT |\n"
      "                                            --choose NAME N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--enable") == 0) return Enable() ? 0 : 1;
  int at = 1;
  double wait = 0;
  if (at + 1 < argc && std::strcmp(argv[at], "--wait") == 0) {
    wait = std::atof(argv[at + 1]);
    at += 2;
  }
  if (at >= argc) return Usage();
  const std::string program = argv[at++];
  const char* objectName = nullptr;
  const char* actionName = nullptr;
  const char* typed = nullptr;
  bool replace = false;
  int chosen = 0;
  if (at + 3 == argc && std::strcmp(argv[at], "--choose") == 0) {
    objectName = argv[at + 1];
    chosen = std::atoi(argv[at + 2]);
    if (chosen < 1) return Usage();
  } else if (at + 3 == argc && std::strcmp(argv[at], "--do") == 0) {
    objectName = argv[at + 1];
    actionName = argv[at + 2];
  } else if (at + 3 == argc &&
             (std::strcmp(argv[at], "--type") == 0 || std::strcmp(argv[at], "--set") == 0)) {
    objectName = argv[at + 1];
    typed = argv[at + 2];
    replace = std::strcmp(argv[at], "--set") == 0;
  } else if (at != argc) {
    return Usage();
  }

  if (atspi_init() > 1) {
    std::fprintf(stderr, "atspi-tree: no accessibility bus\n");
    return 1;
  }
  if (program == "--list" && at == argc) {
    ListPrograms();
    return 0;
  }
  // Programs register a moment after they start, and publish their windows after that.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
  Ref<AtspiAccessible> registered;
  Ref<AtspiAccessible> found;
  for (;;) {
    registered = FindProgram(program);
    if (registered && objectName != nullptr) {
      found =
          Find(registered.get(), objectName, {.editable = typed != nullptr, .action = actionName});
    } else {
      found.reset(registered ? g_object_ref(registered.get()) : nullptr);
    }
    if (found || std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!found && actionName != nullptr && registered && Find(registered.get(), objectName, {})) {
    std::fprintf(stderr, "atspi-tree: %s has no action %s\n", objectName, actionName);
    return 1;
  }
  if (!found) {
    std::fprintf(stderr, "atspi-tree: no %s%s%s\n", objectName ? "object named " : "program ",
                 objectName ? objectName : program.c_str(), objectName ? " in the program" : "");
    return 1;
  }
  if (objectName == nullptr) {
    Print(found.get(), 0);
    return 0;
  }
  if (typed != nullptr) {
    if (Write(found.get(), typed, replace)) return 0;
    std::fprintf(stderr, "atspi-tree: %s took no text\n", objectName);
    return 1;
  }
  if (chosen != 0) {
    if (Choose(found.get(), chosen)) return 0;
    std::fprintf(stderr, "atspi-tree: %s has no item %d, or it was not chosen\n", objectName,
                 chosen);
    return 1;
  }
  if (!DoAction(found.get(), actionName)) {
    std::fprintf(stderr, "atspi-tree: %s has no action %s, or it failed\n", objectName, actionName);
    return 1;
  }
  return 0;
}
