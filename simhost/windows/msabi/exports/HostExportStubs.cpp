// Makes the stand-in host export every name the released host exports. Three commands:
//
//   host-export-stubs stubs EXPORTS.txt OUT.cpp MODELLED.txt...
//     C++ declarations of every function and class of the host's undecorated export list
//     (EXPORTS.txt, one name a line as Microsoft's undecorator prints it), and a stub definition
//     of each that no MODELLED.txt lists (those are the stand-in's host operations). Built
//     by clang-cl for x86 or x64, it gets the names the Microsoft ABI gives these declarations;
//     each stub counts its calls and returns a defined value (0, null, false, "", zeros).
//
//   host-export-stubs itanium-stubs EXPORTS.txt OUT.cpp MODELLED.txt...
//     The same for the Linux stand-in, built by g++: the names the Itanium ABI gives the same
//     declarations, as a Linux module declaring them imports them. The calling conventions have
//     no meaning on x86-64 and are left out; the host's 32-bit long is int (the Linux module's
//     DWORD is 32 bits, and LP64's long is not); no class gets a vtable, since this ABI's names
//     do not tell a virtual function from another and the vftables are Microsoft-ABI data.
//     Every file of MODELLED.txt... lists exports the stand-in defines itself.
//
//   host-export-stubs def EXPORTS.txt SYMBOLS.txt x86|x64 OUT.def
//     The module-definition file of those names: SYMBOLS.txt holds the defined symbols of the
//     built layer, each line "DECORATED<TAB>UNDECORATED" (llvm-nm and llvm-undname); each listed
//     export is matched to its decorated name by its undecorated form. Fails naming every listed
//     export no symbol matches.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool IsWord(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '`' || c == '\'';
}

// One spelling for a declaration in both architectures' and both undecorators' forms.
std::string Normalised(std::string text) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"__ptr64", " "},
                                 {"__thiscall", "__cdecl"},
                                 {"__stdcall", "__cdecl"}}) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }
  std::string compact;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::isspace(static_cast<unsigned char>(text[i])) == 0) {
      compact.push_back(text[i]);
      continue;
    }
    std::size_t next = i;
    while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])) != 0) ++next;
    if (!compact.empty() && next < text.size() && IsWord(compact.back()) && IsWord(text[next])) {
      compact.push_back(' ');
    }
    i = next - 1;
  }
  // Microsoft's undecorator leaves out the top-level const of a pointer result ("void * const"
  // reads "void *"), so the list cannot tell the two apart.
  for (auto at = compact.find("*const __cdecl"); at != std::string::npos;
       at = compact.find("*const __cdecl", at)) {
    compact.erase(at + 1, 6);
  }
  return compact;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "host-export-stubs: cannot read " << path << "\n";
    std::exit(2);
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    line = Trim(line);
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// ---- one exported name, parsed ----

struct Export {
  std::string text;  // as listed
  bool vftable = false;
  std::string access;  // "public", "protected", "private"; empty for a free function
  bool isStatic = false;
  bool isVirtual = false;
  std::string returnType;          // empty for a constructor or destructor
  std::string convention;          // "__cdecl", "__thiscall", "__stdcall"
  std::vector<std::string> scope;  // qualifiers of the name
  std::string name;
  std::string parameters;  // between the parentheses, as listed
  bool isConst = false;
};

std::vector<std::string> SplitScope(const std::string& qualified) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (auto at = qualified.find("::"); at != std::string::npos; at = qualified.find("::", start)) {
    parts.push_back(qualified.substr(start, at - start));
    start = at + 2;
  }
  parts.push_back(qualified.substr(start));
  return parts;
}

std::optional<Export> Parse(const std::string& line) {
  Export e;
  e.text = line;
  static const std::regex vftable(R"(^const (.+)::`vftable'$)");
  std::smatch match;
  if (std::regex_match(line, match, vftable)) {
    e.vftable = true;
    e.scope = SplitScope(match[1]);
    return e;
  }
  std::string rest = line;
  for (const char* access : {"public: ", "protected: ", "private: "}) {
    if (rest.starts_with(access)) {
      e.access = std::string(access).substr(0, std::string(access).size() - 2);
      rest = rest.substr(std::string(access).size());
    }
  }
  if (rest.starts_with("static ")) {
    e.isStatic = true;
    rest = rest.substr(7);
  }
  if (rest.starts_with("virtual ")) {
    e.isVirtual = true;
    rest = rest.substr(8);
  }
  const auto open = rest.find('(');
  if (open == std::string::npos) return std::nullopt;
  std::size_t conventionAt = std::string::npos;
  for (const char* convention : {"__cdecl", "__thiscall", "__stdcall"}) {
    const auto at = rest.rfind(convention, open);
    if (at != std::string::npos && (conventionAt == std::string::npos || at > conventionAt)) {
      conventionAt = at;
      e.convention = convention;
    }
  }
  if (conventionAt == std::string::npos) return std::nullopt;
  e.returnType = Trim(rest.substr(0, conventionAt));
  const std::string qualified = Trim(
      rest.substr(conventionAt + e.convention.size(), open - conventionAt - e.convention.size()));
  auto parts = SplitScope(qualified);
  e.name = parts.back();
  parts.pop_back();
  e.scope = parts;
  int depth = 0;
  std::size_t close = open;
  for (; close < rest.size(); ++close) {
    if (rest[close] == '(') ++depth;
    if (rest[close] == ')' && --depth == 0) break;
  }
  if (close == rest.size()) return std::nullopt;
  e.parameters = rest.substr(open + 1, close - open - 1);
  const std::string tail = Trim(rest.substr(close + 1));
  if (tail == "const") {
    e.isConst = true;
  } else if (!tail.empty()) {
    return std::nullopt;
  }
  return e;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
  return text;
}

// The window and dialog procedures' parameters WPARAM and LPARAM are pointer-sized, and so are
// their results LRESULT and INT_PTR; the x86 list spells them as unsigned int, long and int.
std::string PointerSized(const std::string& text) {
  return std::regex_replace(
      text, std::regex(R"(int \(__stdcall\*\)\(struct HWND__ \*,unsigned int,unsigned int,long\))"),
      "CORVANE_INT_PTR (__stdcall*)(struct HWND__ *,unsigned int,CORVANE_WPARAM,CORVANE_LPARAM)");
}

// The macros of the pointer-sized types as one architecture has them.
std::string Expanded(std::string text, bool x64) {
  const std::pair<const char*, const char*> types[] = {
      {"CORVANE_WPARAM", x64 ? "unsigned __int64" : "unsigned int"},
      {"CORVANE_LPARAM", x64 ? "__int64" : "long"},
      {"CORVANE_LRESULT", x64 ? "__int64" : "long"},
      {"CORVANE_INT_PTR", x64 ? "__int64" : "int"}};
  for (const auto& [macro, type] : types) {
    for (auto at = text.find(macro); at != std::string::npos; at = text.find(macro, at)) {
      text.replace(at, std::string(macro).size(), type);
    }
  }
  return text;
}

bool IsProcedure(const Export& e) {
  return e.parameters == "struct HWND__ *,unsigned int,unsigned int,long";
}

std::string ParameterText(const Export& e) {
  std::string text = e.parameters == "void" ? std::string{} : e.parameters;
  if (IsProcedure(e)) text = "struct HWND__ *,unsigned int,CORVANE_WPARAM,CORVANE_LPARAM";
  return PointerSized(text);
}

std::string ReturnText(const Export& e) {
  if (IsProcedure(e) && e.returnType == "long") return "CORVANE_LRESULT";
  if (IsProcedure(e) && e.returnType == "int") return "CORVANE_INT_PTR";
  return e.returnType;
}

// The declaration as compiled for one architecture, in the undecorators' words: what the
// decorated name clang gives it reads as.
std::string DeclaredText(const Export& e, bool x64) {
  if (e.vftable) return e.text;
  std::string text;
  if (!e.access.empty()) text += e.access + ": ";
  if (e.isStatic) text += "static ";
  if (e.isVirtual) text += "virtual ";
  if (!ReturnText(e).empty()) text += ReturnText(e) + " ";
  text += e.convention + " " + Join(e.scope, "::") + (e.scope.empty() ? "" : "::") + e.name;
  const std::string parameters = ParameterText(e);
  text += "(" + (parameters.empty() ? std::string("void") : parameters) + ")";
  if (e.isConst) text += "const";
  return Expanded(text, x64);
}

// ---- the declarations ----

struct Scope {
  bool isClass = false;
  std::string kind = "class";         // class, struct or union
  std::set<std::string> nestedTypes;  // "enum Style : int", "struct VIDEODATA"
  std::vector<const Export*> members;
  std::set<std::string> uses;  // classes whose nested types its members name
};

// The types by value a stub passes or returns: complete, with the host's sizes (a __thiscall
// stub pops its by-value arguments, and a returned aggregate is written whole).
const std::map<std::string, std::string> kCompleteTypes = {
    {"union VECTOR3", "union VECTOR3 { double data[3]; };"},
    {"union MATRIX3", "union MATRIX3 { double data[9]; };"},
    {"struct COLOUR4", "struct COLOUR4 { float r, g, b, a; };"},
};

enum class Abi { kMicrosoft, kItanium };

// A type or parameter list of the host's list as g++ on x86-64 Linux spells it for the same name.
std::string ItaniumSpelling(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\s*__(cdecl|stdcall|thiscall)\b)"), "");
  text = std::regex_replace(text, std::regex(R"(\bunsigned long\b)"), "unsigned int");
  return std::regex_replace(text, std::regex(R"(\blong\b)"), "int");
}

class Generator {
 public:
  Generator(std::vector<Export> exports, std::set<std::string> modelled, Abi abi)
      : exports_(std::move(exports)), modelled_(std::move(modelled)), abi_(abi) {}

  std::string Source() {
    CollectTypes();
    std::ostringstream out;
    if (abi_ == Abi::kItanium) {
      out << "// Made by host-export-stubs from the host's export list; do not edit.\n"
             "// Every export of the host that the Linux stand-in does not model, as a stub that\n"
             "// counts its calls and returns a defined value. Built by g++ in the Itanium ABI.\n"
             "#include <cstdint>\n#include <new>\n"
             "#define CORVANE_WPARAM std::uintptr_t\n#define CORVANE_LPARAM std::intptr_t\n"
             "#define CORVANE_LRESULT std::intptr_t\n#define CORVANE_INT_PTR std::intptr_t\n\n"
             "#pragma GCC diagnostic ignored \"-Wunused-parameter\"\n\n";
    } else {
      out << "// Made by host-export-stubs from the host's export list; do not edit.\n"
             "// Every export of Orbiter.exe that the stand-in does not model, as a stub that "
             "counts\n"
             "// its calls and returns a defined value. Built by clang-cl in the module's ABI.\n"
             "#ifdef _WIN64\n"
             "#define CORVANE_WPARAM unsigned __int64\n#define CORVANE_LPARAM __int64\n"
             "#define CORVANE_LRESULT __int64\n#define CORVANE_INT_PTR __int64\n"
             "#else\n"
             "#define CORVANE_WPARAM unsigned int\n#define CORVANE_LPARAM long\n"
             "#define CORVANE_LRESULT long\n#define CORVANE_INT_PTR int\n"
             "#endif\n\n"
             "#pragma clang diagnostic ignored \"-Wunused-parameter\"\n\n";
    }
    // Forward declarations outside any class.
    for (const auto& [qualified, kind] : types_) {
      const auto parts = SplitScope(qualified);
      const std::string outer = Join({parts.begin(), parts.end() - 1}, "::");
      if (!outer.empty() && scopes_[outer].isClass) continue;
      const std::string key = kind + " " + qualified;
      std::string declaration = kCompleteTypes.count(key) ? kCompleteTypes.at(key)
                                : kind == "enum"          ? "enum " + parts.back() + " : int;"
                                                          : kind + " " + parts.back() + ";";
      out << Open(outer) << declaration << Close(outer) << "\n";
    }
    out << "\n";
    for (const std::string& qualified : ClassOrder()) EmitClass(out, qualified);
    out << "\n";
    EmitStubs(out);
    if (!Microsoft()) EmitModelledReferences(out);
    return out.str();
  }

 private:
  std::string Spelled(const std::string& text) const {
    return abi_ == Abi::kItanium ? ItaniumSpelling(text) : text;
  }
  std::string Returned(const Export& e) const { return Spelled(ReturnText(e)); }
  std::string Parameters(const Export& e) const { return Spelled(ParameterText(e)); }
  bool Microsoft() const { return abi_ == Abi::kMicrosoft; }

  static std::string Open(const std::string& outer) {
    if (outer.empty()) return {};
    std::string text;
    for (const auto& part : SplitScope(outer)) text += "namespace " + part + " { ";
    return text;
  }
  static std::string Close(const std::string& outer) {
    if (outer.empty()) return {};
    return std::string(" ") + std::string(SplitScope(outer).size(), '}');
  }

  void NoteTypes(const std::string& text, const std::string& user) {
    static const std::regex elaborated(R"((struct|class|union|enum) ([A-Za-z_][A-Za-z_0-9:]*))");
    for (std::sregex_iterator it(text.begin(), text.end(), elaborated), end; it != end; ++it) {
      const std::string kind = (*it)[1];
      const std::string qualified = (*it)[2];
      types_[qualified] = kind;
      if (kind != "enum") {
        scopes_[qualified].kind = kind;
        scopes_[qualified].isClass = true;
      }
      const auto parts = SplitScope(qualified);
      if (parts.size() > 1) {
        const std::string outer = Join({parts.begin(), parts.end() - 1}, "::");
        nestedOf_[outer].insert(qualified);
        if (!user.empty() && user != outer) scopes_[user].uses.insert(outer);
      }
    }
  }

  void CollectTypes() {
    for (const Export& e : exports_) {
      const std::string owner = Join(e.scope, "::");
      if (e.vftable) vftables_.insert(owner);
      if (e.vftable || !e.access.empty()) {
        scopes_[owner].isClass = true;
        if (!types_.count(owner)) types_[owner] = "class";
      }
      NoteTypes(e.returnType + " " + e.parameters, e.access.empty() ? std::string{} : owner);
    }
    for (const Export& e : exports_) {
      if (!e.access.empty()) scopes_[Join(e.scope, "::")].members.push_back(&e);
    }
    for (const auto& [outer, nested] : nestedOf_) {
      if (!scopes_[outer].isClass) continue;
      for (const std::string& qualified : nested) {
        const std::string& kind = types_[qualified];
        const std::string name = SplitScope(qualified).back();
        scopes_[outer].nestedTypes.insert(kind == "enum" ? "enum " + name + " : int"
                                                         : kind + " " + name);
      }
    }
  }

  // Classes with members or nested types, each after the classes whose nested types it uses.
  std::vector<std::string> ClassOrder() {
    std::vector<std::string> order;
    std::set<std::string> placed;
    std::vector<std::string> pending;
    for (const auto& [qualified, scope] : scopes_) {
      if (scope.isClass && (!scope.members.empty() || !scope.nestedTypes.empty()))
        pending.push_back(qualified);
    }
    while (!pending.empty()) {
      const auto before = pending.size();
      for (auto it = pending.begin(); it != pending.end();) {
        bool ready = true;
        for (const std::string& used : scopes_[*it].uses) {
          ready = ready && (placed.count(used) ||
                            std::find(pending.begin(), pending.end(), used) == pending.end());
        }
        if (ready) {
          placed.insert(*it);
          order.push_back(*it);
          it = pending.erase(it);
        } else {
          ++it;
        }
      }
      if (pending.size() == before) {
        std::cerr << "host-export-stubs: classes use each other's nested types: "
                  << Join(pending, ", ") << "\n";
        std::exit(1);
      }
    }
    return order;
  }

  void EmitClass(std::ostringstream& out, const std::string& qualified) {
    const Scope& scope = scopes_[qualified];
    const auto parts = SplitScope(qualified);
    const std::string outer = Join({parts.begin(), parts.end() - 1}, "::");
    if (!outer.empty() && scopes_[outer].isClass) {
      std::cerr << "host-export-stubs: a nested class with members is not supported: " << qualified
                << "\n";
      std::exit(1);
    }
    out << Open(outer) << "\n" << scope.kind << " " << parts.back() << " {\n public:\n";
    for (const std::string& nested : scope.nestedTypes) out << "  " << nested << ";\n";
    // A class whose vftable the host exports but none of whose exported members is virtual (its
    // virtual functions are pure): one virtual function of the stand-in's own gives it a vftable.
    const bool hasVirtual = std::any_of(scope.members.begin(), scope.members.end(),
                                        [](const Export* e) { return e->isVirtual; });
    if (Microsoft() && vftables_.count(qualified) && !hasVirtual)
      out << " private:\n  virtual void CorvaneVftable() {}\n";
    // A virtual destructor's deleting form frees through the class's operator delete: the stubs
    // create nothing, so there is nothing to free (and the layer has no global one).
    const bool virtualDestructor =
        std::any_of(scope.members.begin(), scope.members.end(),
                    [](const Export* e) { return e->isVirtual && e->name.starts_with("~"); });
    if (Microsoft() && virtualDestructor)
      out << " public:\n  static void operator delete(void*) {}\n";
    for (const Export* e : scope.members) {
      out << " " << e->access << ":\n  " << (e->isStatic ? "static " : "")
          << (Microsoft() && e->isVirtual ? "virtual " : "");
      if (!Returned(*e).empty()) out << Returned(*e) << " ";
      if (Microsoft() && e->isStatic && e->convention == "__stdcall") out << "__stdcall ";
      out << e->name << "(" << Parameters(*e) << ")" << (e->isConst ? " const" : "") << ";\n";
    }
    out << "};\n" << Close(outer) << "\n";
  }

  std::string ReturnStatement(const Export& e) const {
    const std::string type = Returned(e);
    if (type.empty() || type == "void") return {};
    if (type.ends_with("&")) {
      if (e.name == "operator=") return " return *this;";
      return " return *reinterpret_cast<" + type.substr(0, type.size() - 1) + "*>(corvaneZeroes);";
    }
    if (type == "char const *") return " return \"\";";
    if (type == "char *") return " corvaneText[0] = 0; return corvaneText;";
    return " return {};";
  }

  void EmitStubs(std::ostringstream& out) {
    std::vector<const Export*> stubs;
    for (const Export& e : exports_) {
      if (!e.vftable && !modelled_.count(e.text)) stubs.push_back(&e);
    }
    const std::string prefix = Microsoft() ? "corvane_msabi_" : "corvane_";
    out << "namespace {\n"
           "unsigned long corvaneCalls["
        << stubs.size()
        << "];\n"
           "alignas(16) char corvaneZeroes[4096];  // what a stub's reference refers to\n"
           "char corvaneText[256];  // what a stub's char* points at: an empty text\n"
           "const char* const corvaneNames["
        << stubs.size() << "] = {\n";
    for (const Export* e : stubs) out << "    \"" << e->text << "\",\n";
    out << "};\n"
           "}  // namespace\n\n"
           "extern \"C\" int "
        << prefix << "UnmodelledCount() { return " << stubs.size()
        << "; }\n"
           "extern \"C\" const char* "
        << prefix
        << "UnmodelledName(int index) {\n"
           "  return index >= 0 && index < "
        << stubs.size()
        << " ? corvaneNames[index] : nullptr;\n}\n"
           "extern \"C\" unsigned long "
        << prefix
        << "UnmodelledCalls(int index) {\n"
           "  return index >= 0 && index < "
        << stubs.size()
        << " ? corvaneCalls[index] : 0;\n}\n"
           "extern \"C\" void "
        << prefix
        << "ResetUnmodelledCalls() {\n"
           "  for (unsigned long& calls : corvaneCalls) calls = 0;\n}\n\n";
    for (std::size_t i = 0; i < stubs.size(); ++i) {
      const Export& e = *stubs[i];
      const std::string qualified = Join(e.scope, "::");
      const bool member = !e.access.empty();
      if (!member) out << Open(qualified);
      if (!Returned(e).empty()) out << Returned(e) << " ";
      if (Microsoft() && e.convention == "__stdcall") out << "__stdcall ";
      out << (member ? qualified + "::" : std::string{}) << e.name << "(" << Parameters(e) << ")"
          << (e.isConst ? " const" : "") << " { ++corvaneCalls[" << i << "];" << ReturnStatement(e)
          << " }";
      if (!member) out << Close(qualified);
      out << "\n";
    }
  }

  // The modelled exports, each referred to by the name these declarations give it: one the
  // stand-in does not define under the name a module imports is an undefined symbol of the
  // library, which the loader refuses at every program's start (the pointers are data).
  void EmitModelledReferences(std::ostringstream& out) const {
    out << "\n// The modelled exports, defined by the stand-in: referred to here so that the "
           "library\n"
           "// does not load when one is missing under the host's name.\n";
    for (const Export& e : exports_) {
      if (e.vftable || !e.access.empty() || !modelled_.count(e.text)) continue;
      const std::string qualified = Join(e.scope, "::");
      out << Open(qualified) << Returned(e) << " " << e.name << "(" << Parameters(e) << ");"
          << Close(qualified) << "\n";
    }
    out << "namespace corvane_modelled {\n";
    int n = 0;
    // Constructors and destructors have no address: a class derived from the host's, made and
    // destroyed in a function nobody calls, refers to them as a module's display class does (the
    // base-object forms, C2 and D2, which are all a module's classes import).
    std::vector<std::string> derived;
    std::vector<std::string> calls;
    for (const Export& e : exports_) {
      if (e.vftable || !modelled_.count(e.text)) continue;
      const std::string qualified = Join(e.scope, "::");
      const std::string name = (qualified.empty() ? "" : "::" + qualified + "::") + e.name;
      const std::string var = "reference" + std::to_string(n++);
      if (e.access.empty() || e.isStatic) {
        out << Returned(e) << " (*" << var << ")(" << Parameters(e) << ") = &" << name << ";\n";
      } else if (!Returned(e).empty()) {
        out << Returned(e) << " (::" << qualified << "::*" << var << ")(" << Parameters(e) << ")"
            << (e.isConst ? " const" : "") << " = &" << name << ";\n";
      } else if (e.name.starts_with("~")) {
        const std::string type = "Destroyed" + std::to_string(n);
        derived.push_back("struct " + type + " : ::" + qualified + " {};");
        calls.push_back("static_cast<corvane_modelled::" + type + "*>(at)->~" + type + "();");
      } else {
        // Value-initialised arguments: the call is never made, only its name is needed.
        const std::string parameters = Parameters(e);
        const std::size_t count = parameters.empty() ? 0 : Split(parameters).size();
        std::string arguments;
        for (std::size_t i = 0; i < count; ++i) arguments += i ? ", {}" : "{}";
        const std::string type = "Constructed" + std::to_string(n);
        derived.push_back("struct " + type + " : ::" + qualified + " {\n  " + type +
                          "() : ::" + qualified + "(" + arguments + ") {}\n};");
        calls.push_back("new (at) corvane_modelled::" + type + ";");
      }
    }
    for (const std::string& type : derived) out << type << "\n";
    out << "}  // namespace corvane_modelled\n";
    if (calls.empty()) return;
    out << "extern \"C\" void corvane_ModelledConstructors(void* at) {\n";
    for (const std::string& line : calls) out << "  " << line << "\n";
    out << "}\n";
  }

  // A parameter list split at its top-level commas.
  static std::vector<std::string> Split(const std::string& parameters) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (char c : parameters) {
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == ',' && depth == 0) {
        parts.emplace_back();
      } else {
        parts.back() += c;
      }
    }
    return parts;
  }

  std::vector<Export> exports_;
  std::set<std::string> modelled_;
  std::map<std::string, std::string> types_;  // qualified name -> struct, class, union or enum
  std::map<std::string, Scope> scopes_;
  std::map<std::string, std::set<std::string>> nestedOf_;
  std::set<std::string> vftables_;  // the classes whose vftable the host exports
  Abi abi_;
};

std::vector<Export> ParseAll(const std::vector<std::string>& lines) {
  std::vector<Export> exports;
  for (const std::string& line : lines) {
    auto e = Parse(line);
    if (!e) {
      std::cerr << "host-export-stubs: cannot read the export \"" << line << "\"\n";
      std::exit(1);
    }
    exports.push_back(std::move(*e));
  }
  return exports;
}

int Stubs(const std::string& list, const std::vector<std::string>& modelledLists,
          const std::string& output, Abi abi) {
  const auto lines = ReadLines(list);
  std::set<std::string> modelled;
  for (const std::string& modelledList : modelledLists) {
    for (const std::string& name : ReadLines(modelledList)) {
      if (std::find(lines.begin(), lines.end(), name) == lines.end()) {
        std::cerr << "host-export-stubs: " << modelledList << " names \"" << name
                  << "\", which the host's export list does not hold\n";
        return 1;
      }
      if (!modelled.insert(name).second) {
        std::cerr << "host-export-stubs: \"" << name << "\" is listed as modelled twice\n";
        return 1;
      }
    }
  }
  const std::string source = Generator(ParseAll(lines), modelled, abi).Source();
  std::ofstream out(output);
  out << source;
  return out ? 0 : 1;
}

int Definitions(const std::string& list, const std::string& symbols, const std::string& arch,
                const std::string& output) {
  if (arch != "x86" && arch != "x64") {
    std::cerr << "host-export-stubs: the architecture is x86 or x64, not " << arch << "\n";
    return 2;
  }
  std::map<std::string, std::string> byMeaning;  // normalised undecorated -> decorated
  for (const std::string& line : ReadLines(symbols)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    byMeaning.emplace(Normalised(line.substr(tab + 1)), line.substr(0, tab));
  }
  std::ostringstream out;
  out << "; Every name the released hosts' Orbiter.exe exports, decorated for this architecture:\n"
         "; made by host-export-stubs from the host's undecorated export list and the names\n"
         "; clang-cl gives its declarations. The stand-in host exports exactly these, and the\n"
         "; module's import library is made from them.\n"
         "LIBRARY Orbiter.exe\nEXPORTS\n";
  std::vector<std::string> unmatched;
  const auto lines = ReadLines(list);
  const auto exports = ParseAll(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const auto found = byMeaning.find(Normalised(DeclaredText(exports[i], arch == "x64")));
    if (found == byMeaning.end()) {
      unmatched.push_back(line);
      continue;
    }
    out << "  " << found->second << (line.ends_with("`vftable'") ? " DATA" : "") << "\n";
  }
  if (!unmatched.empty()) {
    std::cerr << "host-export-stubs: no symbol of the layer is " << unmatched.size()
              << " of the host's exports:\n";
    for (const auto& line : unmatched) std::cerr << "  " << line << "\n";
    return 1;
  }
  std::ofstream file(output);
  file << out.str();
  return file ? 0 : 1;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() >= 3 && args[0] == "stubs")
    return Stubs(args[1], {args.begin() + 3, args.end()}, args[2], Abi::kMicrosoft);
  if (args.size() >= 3 && args[0] == "itanium-stubs")
    return Stubs(args[1], {args.begin() + 3, args.end()}, args[2], Abi::kItanium);
  if (args.size() == 5 && args[0] == "def") return Definitions(args[1], args[2], args[3], args[4]);
  std::cerr << "usage: host-export-stubs stubs EXPORTS.txt OUT.cpp MODELLED.txt...\n"
               "       host-export-stubs itanium-stubs EXPORTS.txt OUT.cpp MODELLED.txt...\n"
               "       host-export-stubs def EXPORTS.txt SYMBOLS.txt x86|x64 OUT.def\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run({argv + 1, argv + argc});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "host-export-stubs: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "host-export-stubs: an unknown failure\n");
  }
  return 1;
}
