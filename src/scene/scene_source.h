// What a scene was read from, kept with it so that a key or a variable set
// from code reads the scene again: the text (for the lines and columns of its
// values), its JSON tree as parsed (variables not yet substituted), its folder,
// and the variables set over the scene's defaults.
#pragma once

#include <json/json.h>

#include <map>
#include <memory>
#include <string>

#include "scene/scene.h"

namespace velto {
namespace scene {

// A variable's value set from code or the shell, and its JSON text (a
// number goes into a longer string as it was written).
struct SetValue {
    Json::Value value;
    std::string text;
};

struct Source {
    std::string text;
    Json::Value tree;
    std::string folder;
    std::map<std::string, SetValue> vars;
};

// Replaces every "${name}" in the string values of root (the top-level
// "vars" excepted) by the variable's value: a string that is exactly
// "${name}" becomes the value itself, any type; inside a longer string the
// value's text goes in; "$${" stands for a literal "${". set overrides the
// scene's defaults. false with "LINE:COLUMN PATH: WHAT" in error.
bool substitute(Json::Value &root, std::string_view text, const std::map<std::string, SetValue> &set,
                std::string &error);

// Reads the scene from its source: the variables substituted in a copy of the
// tree, which is then checked as any scene text is. The scene keeps source.
// NULL with the reason in error. Throws std::bad_alloc when memory runs out.
std::unique_ptr<velto_scene> read_source(std::shared_ptr<const Source> source, std::string &error);

// One JSON value of any type (a number, a string, ...) from text; false with
// the reason in error.
bool parse_value(std::string_view text, Json::Value &value, std::string &error);

}  // namespace scene
}  // namespace velto
