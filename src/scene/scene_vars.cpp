// Variables of a scene, and keys set from code: "${name}" in the string values
// of the JSON tree replaced before the reader checks them, so that every check
// applies to the result; and velto_scene_set, velto_scene_set_var, which change
// the kept tree and read the scene again from it, the old scene kept unless the
// new reading succeeds.
#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/file_read.h"
#include "scene/json_text.h"
#include "scene/scene.h"
#include "scene/scene_source.h"

namespace {

using velto::scene::SetValue;
using velto::scene::Source;

struct Fault {
    std::string message;
};

// A variable's name: letters, digits, '_' and '-' (no dot, which velto render
// --set keeps for ID.KEY).
bool good_name(const std::string &name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Every offset in v and under it made start's, so that a value from another
// text is placed where it is used.
void place_at(Json::Value &v, ptrdiff_t start, ptrdiff_t limit) {
    v.setOffsetStart(start);
    v.setOffsetLimit(limit);
    if (v.isArray() || v.isObject())
        for (Json::Value &child : v) place_at(child, start, limit);
}

// JSON values in v, itself included.
std::size_t count_values(const Json::Value &v) {
    std::size_t n = 1;
    if (v.isArray() || v.isObject())
        for (const Json::Value &child : v) n += count_values(child);
    return n;
}

// One variable: its value, the text its offsets are in, and whether those
// offsets are the scene's (a default) or another text's (a value set).
struct Var {
    const Json::Value *value = nullptr;
    std::string_view text;
    bool from_scene = true;
};

class Substitution {
public:
    Substitution(std::string_view text, const std::map<std::string, SetValue> &set) : text_(text), set_(set) {}

    void run(Json::Value &root) {
        if (!root.isObject()) return;  // the reader says what the scene must be
        if (const Json::Value *vars = root.find("vars", "vars" + 4)) read_vars(*vars);
        for (const auto &s : set_)
            if (vars_.find(s.first) == vars_.end())
                throw Fault{"1:1 vars: unknown variable " + quote(s.first) + " (the scene has " + names() + ")"};
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.name() != "vars") walk(*it, it.name());
    }

private:
    std::string_view text_;
    const std::map<std::string, SetValue> &set_;
    std::map<std::string, Var> vars_;
    std::size_t grown_ = 0;  // bytes the substitutions added to the text's strings
    std::size_t copied_ = 0;  // JSON values copied by whole-string substitutions

    static std::string quote(const std::string &s) { return "\"" + velto::printable(s.substr(0, 60)) + "\""; }

    std::string position(const Json::Value &at) const {
        return velto::scene::position_in(text_, static_cast<std::size_t>(std::max<ptrdiff_t>(at.getOffsetStart(), 0)));
    }

    [[noreturn]] void fail(const Json::Value &at, const std::string &path, const std::string &what) const {
        throw Fault{position(at) + " " + path + ": " + what};
    }

    std::string names() const {
        if (vars_.empty()) return "none";
        std::string all;
        for (const auto &v : vars_) all += (all.empty() ? "" : ", ") + quote(v.first);
        return all;
    }

    void read_vars(const Json::Value &vars) {
        if (!vars.isObject()) fail(vars, "vars", "expected an object");
        for (auto it = vars.begin(); it != vars.end(); ++it) {
            const std::string name = it.name();
            if (!good_name(name))
                fail(*it, "vars." + name, "a variable's name is letters, digits, '_' and '-'");
            const auto set = set_.find(name);
            vars_[name] = set == set_.end() ? Var{&*it, text_, true} : Var{&set->second.value, set->second.text, false};
        }
    }

    void walk(Json::Value &v, const std::string &path) {
        if (v.isString()) return expand(v, path);
        if (v.isArray()) {
            for (Json::ArrayIndex i = 0; i < v.size(); ++i) walk(v[i], path + "[" + std::to_string(i) + "]");
        } else if (v.isObject()) {
            for (auto it = v.begin(); it != v.end(); ++it) walk(*it, path + "." + it.name());
        }
    }

    const Var &lookup(const Json::Value &at, const std::string &path, const std::string &name) const {
        const auto found = vars_.find(name);
        if (found == vars_.end()) fail(at, path, "unknown variable " + quote(name));
        return found->second;
    }

    // The text a variable gives inside a longer string.
    std::string text_of(const Json::Value &at, const std::string &path, const std::string &name, const Var &var) {
        const Json::Value &v = *var.value;
        if (v.isString()) return v.asString();
        if (v.isBool()) return v.asBool() ? "true" : "false";
        if (v.isNumeric()) {
            // The number as its JSON text was written.
            const auto start = static_cast<std::size_t>(std::max<ptrdiff_t>(v.getOffsetStart(), 0));
            const auto limit = static_cast<std::size_t>(std::max<ptrdiff_t>(v.getOffsetLimit(), 0));
            if (limit > start && limit <= var.text.size()) return std::string(var.text.substr(start, limit - start));
            return v.isInt64() ? std::to_string(v.asInt64()) : Json::FastWriter().write(v);
        }
        fail(at, path,
             "the variable " + quote(name) + " is " + (v.isArray() ? "an array" : v.isObject() ? "an object" : "null") +
                 ", which can only stand for a whole string");
    }

    void expand(Json::Value &v, const std::string &path) {
        const char *begin = nullptr, *end = nullptr;
        v.getString(&begin, &end);
        const std::string_view s(begin, static_cast<std::size_t>(end - begin));
        if (s.find("${") == std::string_view::npos) return;
        const ptrdiff_t start = v.getOffsetStart(), limit = v.getOffsetLimit();
        // "${name}" alone: the value itself, any type.
        if (s.size() > 3 && s.compare(0, 2, "${") == 0 && s.back() == '}' &&
            s.find('}') == s.size() - 1) {
            const Var &var = lookup(v, path, std::string(s.substr(2, s.size() - 3)));
            copied_ += count_values(*var.value);
            if (copied_ > velto::scene::kMaxValues)
                fail(v, path, "the variables stand for more than 2000000 JSON values in all");
            Json::Value value = *var.value;
            if (var.from_scene) {
                value.setOffsetStart(start);
                value.setOffsetLimit(limit);
            } else {
                place_at(value, start, limit);
            }
            v.swap(value);
            return;
        }
        std::string out;
        for (std::size_t i = 0; i < s.size();) {
            if (s.compare(i, 3, "$${") == 0) {
                out += "${";
                i += 3;
            } else if (s.compare(i, 2, "${") == 0) {
                const std::size_t close = s.find('}', i + 2);
                if (close == std::string_view::npos) fail(v, path, "a \"${\" without its \"}\" (\"$${\" is a literal \"${\")");
                const std::string name(s.substr(i + 2, close - i - 2));
                out += text_of(v, path, name, lookup(v, path, name));
                i = close + 1;
            } else {
                out += s[i++];
            }
            if (out.size() > velto::scene::kMaxText) fail(v, path, "the variables make it longer than 16 MiB");
        }
        if (out.size() > s.size()) grown_ += out.size() - s.size();
        if (grown_ > velto::scene::kMaxText)
            fail(v, path, "the variables make the scene's texts longer than 16 MiB in all");
        Json::Value value(out);
        value.setOffsetStart(start);
        value.setOffsetLimit(limit);
        v.swap(value);
    }
};

// The reasons of the reading, a line each after "call: " and without its
// "LINE:COLUMN" (a value set from code has no place in the text).
std::string without_position(const std::string &reasons, const char *call) {
    std::string out;
    for (std::size_t from = 0; from < reasons.size();) {
        const std::size_t end = std::min(reasons.find('\n', from), reasons.size());
        const std::string line = reasons.substr(from, end - from);
        const std::size_t space = line.find(' ');
        // The last line of a long list ("more than 20 faults: ...") has no place.
        const bool placed = space != std::string::npos && line.find(':') < space;
        out += (out.empty() ? "" : "\n") + std::string(call) + ": " + (placed ? line.substr(space + 1) : line);
        from = end + 1;
    }
    return out;
}

// The object of the tree's elements raw (in views, rows and columns too)
// whose "id" is id in the same elements with the variables substituted (done,
// the same shape but where a variable stands for a whole element or list,
// which no key of the tree can change); nullptr for none.
Json::Value *element_with_id(Json::Value &raw, const Json::Value &done, const std::string &id) {
    if (!raw.isArray() || !done.isArray() || raw.size() != done.size()) return nullptr;
    for (Json::ArrayIndex i = 0; i < raw.size(); ++i) {
        Json::Value &e = raw[i];
        const Json::Value &d = done[i];
        if (!e.isObject() || !d.isObject()) continue;
        const Json::Value *given = d.find("id", "id" + 2);
        if (given != nullptr && given->isString() && given->asString() == id) return &e;
        if (e.isMember("elements") && d.isMember("elements"))
            if (Json::Value *found = element_with_id(e["elements"], d["elements"], id)) return found;
    }
    return nullptr;
}

// The scene read again from source in place of scene, the state the
// application gave it (its budget, its widgets' hover and active where the
// widgets are the same kinds in the same order) kept, but for the widget
// with the id id whose key "hover" or "active" was set (key: nullptr for a
// variable); false with the reason set for call.
bool replace(velto_scene &scene, std::shared_ptr<const Source> source, const char *call, const std::string &id,
             const char *key) {
    std::string error;
    std::unique_ptr<velto_scene> fresh = velto::scene::read_source(std::move(source), error);
    if (!fresh) {
        core_set_error("%s", without_position(error, call).c_str());
        return false;
    }
    fresh->budget = scene.budget;
    fresh->prefix = scene.prefix;
    fresh->warnings = velto::scene::prefixed(fresh->warnings, scene.prefix);
    const bool state_key = key != nullptr && (std::strcmp(key, "hover") == 0 || std::strcmp(key, "active") == 0);
    if (fresh->widgets.size() == scene.widgets.size())
        for (std::size_t i = 0; i < scene.widgets.size(); ++i) {
            velto::scene::Widget &w = fresh->widgets[i];
            if (w.kind != scene.widgets[i].kind || (state_key && w.has_id && w.id == id)) continue;
            w.hover = scene.widgets[i].hover;
            w.active = scene.widgets[i].active;
        }
    scene = std::move(*fresh);
    return true;
}

// The value text parsed, or false with the reason set for call.
bool value_of(const char *json, const char *call, Json::Value &value) {
    std::string error;
    if (velto::scene::parse_value(json, value, error)) return true;
    core_set_error("%s: the value is not JSON: %s", call, error.c_str());
    return false;
}

}  // namespace

namespace velto {
namespace scene {

bool substitute(Json::Value &root, std::string_view text, const std::map<std::string, SetValue> &set,
                std::string &error) {
    try {
        Substitution(text, set).run(root);
        return true;
    } catch (const Fault &fault) {
        error = fault.message;
        return false;
    }
}

bool parse_value(std::string_view text, Json::Value &value, std::string &error) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["strictRoot"] = false;  // any value, not only an array or object
    builder["stackLimit"] = kMaxJsonDepth;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    std::string errors;
    try {
        if (parser->parse(text.data(), text.data() + text.size(), &value, &errors)) return true;
    } catch (const Json::RuntimeError &) {
        errors = "arrays and objects nest too deep";
    }
    // jsoncpp's first message, on one line.
    const std::size_t from = errors.find("\n  ");
    error = from == std::string::npos ? errors : errors.substr(from + 3, errors.find('\n', from + 3) - from - 3);
    return false;
}

}  // namespace scene
}  // namespace velto

extern "C" {

VELTO_API int velto_scene_set(velto_scene *scene, const char *id, const char *key, const char *json_value) {
    if (scene == nullptr || key == nullptr || json_value == nullptr) {
        core_set_error("velto_scene_set: %s is NULL", scene == nullptr ? "scene" : key == nullptr ? "key" : "json_value");
        return -1;
    }
    try {
        Json::Value value;
        if (!value_of(json_value, "velto_scene_set", value)) return -1;
        place_at(value, 0, 0);
        auto source = std::make_shared<Source>(*scene->source);
        Json::Value *target = &source->tree;
        const std::string name = id == nullptr ? "" : id;
        if (!name.empty()) {
            Json::Value &tree = source->tree;
            Json::Value done = tree;
            std::string ignored;  // a fault in the scene's own variables cannot be, it was read
            if (tree.isObject() && tree.isMember("elements") &&
                velto::scene::substitute(done, source->text, source->vars, ignored))
                target = element_with_id(tree["elements"], done["elements"], name);
            else
                target = nullptr;
            if (target == nullptr) {
                core_set_error("velto_scene_set: no element has the id %s", velto::quoted(name.c_str()).c_str());
                return -1;
            }
        }
        if (!target->isObject()) {
            core_set_error("velto_scene_set: the scene is not an object");
            return -1;
        }
        (*target)[key] = std::move(value);
        return replace(*scene, std::move(source), "velto_scene_set", name, key) ? 0 : -1;
    } catch (...) {
        core_set_error("velto_scene_set: out of memory");
        return -1;
    }
}

VELTO_API int velto_scene_set_var(velto_scene *scene, const char *name, const char *json_value) {
    if (scene == nullptr || name == nullptr || json_value == nullptr) {
        core_set_error("velto_scene_set_var: %s is NULL",
                       scene == nullptr ? "scene" : name == nullptr ? "name" : "json_value");
        return -1;
    }
    try {
        const Json::Value *vars = scene->source->tree.find("vars", "vars" + 4);
        if (vars == nullptr || !vars->isObject() || vars->find(name, name + std::strlen(name)) == nullptr) {
            core_set_error("velto_scene_set_var: the scene has no variable %s", velto::quoted(name).c_str());
            return -1;
        }
        SetValue set;
        if (!value_of(json_value, "velto_scene_set_var", set.value)) return -1;
        set.text = json_value;
        auto source = std::make_shared<Source>(*scene->source);
        source->vars[name] = std::move(set);
        return replace(*scene, std::move(source), "velto_scene_set_var", "", nullptr) ? 0 : -1;
    } catch (...) {
        core_set_error("velto_scene_set_var: out of memory");
        return -1;
    }
}

}  // extern "C"
