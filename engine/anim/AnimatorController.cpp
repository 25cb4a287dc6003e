/*
 * Builds an AnimatorController from its JSON description, checking it and replacing names with
 * indices on the way. Parse and Load both go through FromDocument, which runs Read and turns a
 * DataError into a failed result. Read fills in parameters, then states with their clips, and
 * transitions last, because ReadTransition and ReadCondition look names up in what the controller
 * holds so far. The first rule a document breaks ends the reading, so a caller gets a whole
 * controller or an error, not a partial one.
 */
#include "engine/anim/AnimatorController.h"

#include <functional>
#include <sstream>

#include "engine/anim/DataReader.h"

namespace engine {

using namespace animdata;

namespace {

using Controller = AnimatorController;

// Words are split at white space only, so "RunType == 1" is three words, while "RunType==1" is
// taken as one name and fails as an unknown parameter.
AnimatorCondition ReadCondition(const Controller& c, const json& value, const std::string& where) {
    const std::string text = String(value, where);
    std::istringstream in(text);
    std::string name, op, operand, rest;
    in >> name >> op >> operand >> rest;
    AnimatorCondition cond;
    const bool negated = !name.empty() && name[0] == '!';
    if (negated) name.erase(0, 1);
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) Fail(where, "no parameter \"" + name + "\"");
    const ParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    if (op.empty()) {
        if (type != ParameterType::Trigger && type != ParameterType::Bool)
            Fail(where, "\"" + name + "\" is a number: compare it, e.g. \"" + name + " == 1\"");
        if (negated && type == ParameterType::Trigger)
            Fail(where, "a trigger cannot be tested for being unset");
        cond.mode = negated ? AnimatorCondition::Mode::IfNot : AnimatorCondition::Mode::If;
        return cond;
    }
    // The fourth word exists only to catch leftovers: "RunType == 1 2" is refused here, as are
    // "RunType ==" and "!RunType == 1".
    if (negated || operand.empty() || !rest.empty())
        Fail(where, "expected \"P\", \"!P\" or \"P op value\", found \"" + text + "\"");
    if (type != ParameterType::Int && type != ParameterType::Float)
        Fail(where, "\"" + name + "\" is not a number and cannot be compared");
    if (op == "==")
        cond.mode = AnimatorCondition::Mode::Equals;
    else if (op == "!=")
        cond.mode = AnimatorCondition::Mode::NotEqual;
    else if (op == ">")
        cond.mode = AnimatorCondition::Mode::Greater;
    else if (op == "<")
        cond.mode = AnimatorCondition::Mode::Less;
    else
        Fail(where, "unknown comparison \"" + op + "\" (==, !=, > or <)");
    try {
        size_t used = 0;
        cond.threshold = std::stof(operand, &used);
        // stof stops at the first character it cannot use: "1.5x" gives 1.5 with 3 of 4 characters
        // used. Throwing here sends that case down the same path as stof's own errors.
        if (used != operand.size()) throw std::invalid_argument(operand);
    } catch (const std::exception&) {
        Fail(where, "\"" + operand + "\" is not a number");
    }
    // A threshold of 2.5 becomes 2 when cast and differs, so it is refused; "2.0" passes.
    if (type == ParameterType::Int && cond.threshold != static_cast<float>(static_cast<int>(cond.threshold)))
        Fail(where, "\"" + name + "\" is an int: compare it with a whole number");
    // A float that changes in steps can pass a value without ever being equal to it.
    if (type == ParameterType::Float &&
        (cond.mode == AnimatorCondition::Mode::Equals || cond.mode == AnimatorCondition::Mode::NotEqual))
        Fail(where, "a float is compared with > or <");
    return cond;
}

AnimatorTransition ReadTransition(const Controller& c, const json& t, const std::string& where, bool any) {
    AsObject(t, where);
    if (any)
        OnlyFields(t, {"to", "when", "blend", "exitTime", "toSelf"}, where);
    else
        OnlyFields(t, {"from", "to", "when", "blend", "exitTime"}, where);
    AnimatorTransition tr;
    // Resolves a required field that names a state to its index, and reports an unknown name under
    // that field's own path.
    auto state = [&](const char* field) {
        const std::string name = String(Required(t, field, where), At(where, field));
        const int index = c.FindState(name);
        if (index < 0) Fail(At(where, field), "no state \"" + name + "\"");
        return index;
    };
    if (!any) tr.from = state("from");
    tr.to = state("to");
    if (t.contains("when")) {
        const json& when = AsList(t["when"], At(where, "when"));
        for (size_t i = 0; i < when.size(); ++i)
            tr.conditions.push_back(ReadCondition(c, when[i], Item(At(where, "when"), i)));
    }
    // Left out, the duration stays 0 and the animator cuts to the new state without a blend.
    if (t.contains("blend")) {
        tr.duration = Number(t["blend"], At(where, "blend"));
        if (tr.duration < 0 || tr.duration > 10) Fail(At(where, "blend"), "a blend lasts 0 to 10 seconds");
    }
    // Values above 1 are allowed: 2.5 waits until the clip has played two and a half times.
    if (t.contains("exitTime")) {
        tr.hasExitTime = true;
        tr.exitTime = Number(t["exitTime"], At(where, "exitTime"));
        if (tr.exitTime < 0) Fail(At(where, "exitTime"), "an exit time is not negative");
    }
    if (any && t.contains("toSelf")) tr.canTransitionToSelf = Boolean(t["toSelf"], At(where, "toSelf"));
    if (tr.conditions.empty() && !tr.hasExitTime)
        Fail(where, "a transition needs a condition or an exit time (it would fire at once, forever)");
    return tr;
}

std::shared_ptr<const Controller> Read(const json& doc, const std::string& source,
                                       const Controller::ClipSet& clips) {
    AsObject(doc, "controller");
    OnlyFields(doc, {"parameters", "defaultState", "states", "anyState", "transitions"}, "");
    auto c = std::make_shared<Controller>();
    c->source = source;
    if (doc.contains("parameters")) {
        // The format has no field for a start value, so defaultValue stays 0: triggers unset,
        // bools false, numbers 0.
        for (const auto& [name, type] : AsObject(doc["parameters"], "parameters").items()) {
            const std::string where = "parameters." + name;
            AnimatorParameter p;
            p.name = name;
            const std::string t = String(type, where);
            if (t == "trigger")
                p.type = ParameterType::Trigger;
            else if (t == "int")
                p.type = ParameterType::Int;
            else if (t == "float")
                p.type = ParameterType::Float;
            else if (t == "bool")
                p.type = ParameterType::Bool;
            else
                Fail(where, "unknown parameter type \"" + t + "\" (trigger, int, float or bool)");
            c->parameters.push_back(p);
        }
    }
    const json& states = AsList(Required(doc, "states", ""), "states");
    if (states.empty()) Fail("states", "a controller needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string where = Item("states", i);
        const json& s = AsObject(states[i], where);
        OnlyFields(s, {"name", "clip", "speed"}, where);
        AnimatorState state;
        state.name = String(Required(s, "name", where), At(where, "name"));
        if (state.name.empty()) Fail(At(where, "name"), "a state needs a name");
        // FindState returns the first match, so a second state of the same name could not be
        // reached by name.
        if (c->FindState(state.name) >= 0)
            Fail(At(where, "name"), "a second state named \"" + state.name + "\"");
        const std::string clipName = String(Required(s, "clip", where), At(where, "clip"));
        const auto clip = clips.find(clipName);
        if (clip == clips.end()) Fail(At(where, "clip"), "no clip \"" + clipName + "\"");
        // States that play the same clip share one entry, compared by pointer. States playing
        // Idle, Run1 and Idle get the indices 0, 1 and 0, and clips holds two entries.
        size_t index = 0;
        while (index < c->clips.size() && c->clips[index] != clip->second) ++index;
        if (index == c->clips.size()) c->clips.push_back(clip->second);
        state.clip = static_cast<int>(index);
        if (s.contains("speed")) {
            state.speed = Number(s["speed"], At(where, "speed"));
            // Zero is excluded because the state's clock would stand still and an exit time might
            // never be reached.
            if (state.speed <= 0 || state.speed > 10) Fail(At(where, "speed"), "a speed lies in (0, 10]");
        }
        c->states.push_back(std::move(state));
    }
    // Looked up only now that all the states are read, so it may name any of them, not just the
    // first.
    const std::string initial = String(Required(doc, "defaultState", ""), "defaultState");
    c->defaultState = c->FindState(initial);
    if (c->defaultState < 0) Fail("defaultState", "no state \"" + initial + "\"");
    // List order is kept in both transition lists, and it matters: the animator fires the first
    // transition that holds.
    if (doc.contains("anyState")) {
        const json& list = AsList(doc["anyState"], "anyState");
        for (size_t i = 0; i < list.size(); ++i)
            c->anyState.push_back(ReadTransition(*c, list[i], Item("anyState", i), true));
    }
    if (doc.contains("transitions")) {
        const json& list = AsList(doc["transitions"], "transitions");
        for (size_t i = 0; i < list.size(); ++i)
            c->transitions.push_back(ReadTransition(*c, list[i], Item("transitions", i), false));
    }
    return c;
}

using Result = DataResult<std::shared_ptr<const Controller>>;

// The document comes as a function so that reading the file happens inside the try, and a
// DataError from it is reported like one from the contents. Exceptions of other types pass through
// to the caller.
Result FromDocument(const std::function<json()>& read, const std::string& source,
                    const Controller::ClipSet& clips) {
    try {
        return Result::Ok(Read(read(), source, clips));
    } catch (const DataError& e) {
        return Result::Fail(WithSource(source, e));
    }
}

}  // namespace

// Compares whole names, case included, and answers -1 when none matches; callers have to test for
// that before indexing.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Entry i names clips[i], so an AnimatorState's clip index also fits this list.
std::vector<std::string> AnimatorController::ClipNames() const {
    std::vector<std::string> names;
    names.reserve(clips.size());
    for (const auto& clip : clips) names.push_back(clip->name());
    return names;
}

// Here source is just a label, kept in the controller and put into error messages; nothing is
// opened by that name.
Result AnimatorController::Parse(const nlohmann::json& controller, const std::string& source,
                                 const ClipSet& clips) {
    return FromDocument([&] { return controller; }, source, clips);
}

// The file's path serves as the source label.
Result AnimatorController::Load(const std::filesystem::path& file, const ClipSet& clips) {
    return FromDocument([&] { return ReadFile(file); }, file.string(), clips);
}

}  // namespace engine
