/*
 * Turns a tutorial's JSON into scene objects. Load fetches and parses the text, Build reads it
 * into plain structs and then creates the objects, and Check does the reading alone. Reading does
 * not stop at the first mistake: the readers add to one shared fault list, and Build creates
 * nothing unless that list is empty. The overlay is not made here but handed to the manager as a
 * function that loads it when called.
 */
#include "game/flow/teach/TeachContent.h"

#include <cmath>
#include <optional>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/flow/teach/TeachLogic.h"
#include "game/flow/teach/TeachManager.h"

namespace {

using Json = TeachContent::Json;

// Carries the shared fault list and the place being read, so that a message says where in the
// document the mistake sits. Faults is a reference: the list must outlive the reader.
struct Reader {
    std::vector<std::string>& Faults;
    std::string Where;

    void Fault(const std::string& text) { Faults.push_back(Where + ": " + text); }

    // An absent key is no fault and leaves out at its default, as does a value of the wrong type
    // after its fault is noted. Numbers convert silently: 2.7 read into an int gives 2.
    template <class T> void Field(const Json& j, const char* key, T& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        try {
            out = it->get<T>();
        } catch (const nlohmann::json::exception&) {
            Fault(std::string("\"") + key + "\" has the wrong type");
        }
    }
    template <class E>
    void Kind(const Json& j, const char* key, E& out, bool (*parse)(std::string_view, E&)) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The string test comes first because get would throw on another type, and nothing here
        // catches it.
        if (!it->is_string() || !parse(it->get<std::string>(), out))
            Fault(std::string("\"") + key + "\" names no kind: " + it->dump());
    }
    void Flag(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= TeachManager::FLAG_COUNT)
            Fault("flag " + std::to_string(index) + " is outside the ten tutorial flags");
    }
};

// The checks run on whatever Type holds after reading, so an absent or unknown Type is judged by
// the struct's default.
TeachCondition ReadCondition(const Json& j, Reader& r) {
    TeachCondition c;
    r.Kind(j, "Type", c.Type, &ParseTeachConditionType);
    r.Field(j, "m_Index", c.m_Index);
    r.Kind(j, "m_Operate", c.m_Operate, &ParseOperateType);
    r.Field(j, "m_Value", c.m_Value);
    r.Field(j, "m_Value2", c.m_Value2);
    r.Field(j, "m_Name", c.m_Name);
    if (c.Type == TeachConditionType::Local || c.Type == TeachConditionType::Global) r.Flag(c.m_Index);
    if (c.Type == TeachConditionType::WaitEvent && c.m_Name.empty())
        r.Fault("a WaitEvent condition needs m_Name");
    return c;
}

TeachStep ReadStep(const Json& j, Reader& r) {
    TeachStep s;
    r.Kind(j, "Type", s.Type, &ParseTeachType);
    r.Field(j, "m_Index", s.m_Index);
    r.Field(j, "m_Value", s.m_Value);
    r.Field(j, "m_String", s.m_String);
    r.Field(j, "m_Float", s.m_Float);
    r.Field(j, "m_Bool", s.m_Bool);
    r.Field(j, "m_Obj", s.m_ObjName);
    r.Field(j, "m_EventName", s.m_EventName);
    // All three numbers are taken or none: [1, 2] or [1, 2, "3"] leaves the default vector and
    // adds a fault.
    if (auto it = j.find("m_Vector3"); it != j.end()) {
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
            (*it)[2].is_number())
            s.m_Vector3 = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else
            r.Fault("\"m_Vector3\" should be three numbers");
    }
    // Fields are read whatever the step's type; only the ones this type depends on are checked.
    switch (s.Type) {
    case TeachType::Local:
    case TeachType::Global:
        r.Flag(s.m_Index);
        break;
    case TeachType::TeachStep:
        if (s.m_Value < 0 || s.m_Value >= TeachContent::PANEL_KINDS)
            r.Fault("panel kind " + std::to_string(s.m_Value) + " does not exist");
        break;
    case TeachType::Delay:
        // The finite test is needed beside the sign test, since infinity would pass as positive.
        if (!std::isfinite(s.m_Float) || s.m_Float <= 0) r.Fault("a Delay needs a positive m_Float");
        break;
    case TeachType::WaitTeachOver:
        // The range is tested first, so a bad kind gives one fault and the button test sees only
        // existing kinds.
        if (s.m_Value < 0 || s.m_Value >= TeachContent::WAIT_KINDS)
            r.Fault("action kind " + std::to_string(s.m_Value) + " does not exist");
        else if (s.m_Value == static_cast<int>(TeachWaitEvent::点击按钮) && s.m_String.empty())
            r.Fault("a wait for a button needs m_String");
        break;
    case TeachType::ObjVisible:
        if (s.m_ObjName.empty()) r.Fault("an ObjVisible step needs m_Obj");
        break;
    case TeachType::SendMessage:
        if (s.m_String.empty() || s.m_EventName.empty())
            r.Fault("a SendMessage step needs m_String and m_EventName");
        break;
    default:
        break;
    }
    return s;
}

struct Script {
    std::string Name;
    std::vector<TeachCondition> Conditions;
    std::vector<TeachStep> Steps;
};

// The initial values stand for keys the document leaves out.
struct Document {
    bool AutoStartTeach = false;
    std::string Overlay;
    int SortOrder = TeachContent::DEFAULT_SORT_ORDER;
    std::vector<Script> Scripts;
};

// Bad entries are skipped and reading goes on, so one pass reports as many faults as it can. The
// result may therefore be partial and is fit for use only when faults is still empty.
Document Read(const Json& doc, std::vector<std::string>& faults) {
    Document d;
    Reader top{faults, "tutorial"};
    if (!doc.is_object()) {
        top.Fault("the document is not an object");
        return d;
    }
    top.Field(doc, "AutoStartTeach", d.AutoStartTeach);
    top.Field(doc, "UITeach", d.Overlay);
    top.Field(doc, "SortOrder", d.SortOrder);
    auto logics = doc.find("teachLogics");
    if (logics == doc.end() || !logics->is_array()) {
        top.Fault("\"teachLogics\" should list the scripts");
        return d;
    }
    for (std::size_t i = 0; i < logics->size(); ++i) {
        const Json& s = (*logics)[i];
        Script script;
        Reader r{faults, "script " + std::to_string(i)};
        if (!s.is_object()) {
            r.Fault("is not an object");
            continue;
        }
        r.Field(s, "name", script.Name);
        // Until the name is known, the script goes by its position, counted from 0.
        if (!script.Name.empty()) r.Where = "script \"" + script.Name + "\"";
        for (const char* list : {"mCondition", "mStep"}) {
            auto it = s.find(list);
            if (it == s.end()) continue;
            if (!it->is_array()) {
                r.Fault(std::string("\"") + list + "\" should be a list");
                continue;
            }
            for (std::size_t k = 0; k < it->size(); ++k) {
                // Gives messages such as: script "Intro" mStep[2]: a Delay needs a positive
                // m_Float.
                Reader item{faults, r.Where + " " + list + "[" + std::to_string(k) + "]"};
                if (!(*it)[k].is_object()) {
                    item.Fault("is not an object");
                    continue;
                }
                // The second letter tells the two lists apart: 'C' in mCondition, 'S' in mStep.
                if (list[1] == 'C')
                    script.Conditions.push_back(ReadCondition((*it)[k], item));
                else
                    script.Steps.push_back(ReadStep((*it)[k], item));
            }
        }
        d.Scripts.push_back(std::move(script));
    }
    return d;
}

// The overlay's screen asset on a canvas of its own, above the game's screens.
TeachManager::OverlayTemplate OverlayFrom(const std::string& name, int sortOrder) {
    // Name and order are captured by copy because the function is kept by the manager after
    // Build's Document is gone.
    return [name, sortOrder](zv::Transform* parent) -> zv::GameObject* {
        const std::string key = zv::UiScreenAsset::ScreenKey(name);
        const std::optional<std::string> text = zv::Content::LoadText(key + ".json");
        if (!text) {
            zv::Log::ErrorF("TeachManager: no overlay asset {}", key);
            return nullptr;
        }
        auto asset = zv::UiScreenAsset::Parse(key, *text);
        if (!asset) return nullptr;
        zv::UiCanvas* canvas = zv::UiCanvas::Create(name + "Canvas");
        canvas->SetSortOrder(sortOrder);
        if (parent) canvas->GetTransform().SetParent(parent, false);
        zv::GameObject* made = asset->Instantiate(&canvas->GetTransform());
        // Without this, a failed instantiation would leave an empty canvas in the scene.
        if (!made) zv::GameObject::Destroy(&canvas->Owner());
        return made;
    };
}

} // namespace

// Shares Read with Build, so a document without faults here is one Build accepts.
std::vector<std::string> TeachContent::Check(const Json& doc) {
    std::vector<std::string> faults;
    Read(doc, faults);
    return faults;
}

zv::GameObject* TeachContent::Build(const Json& doc, zv::Transform* parent) {
    std::vector<std::string> faults;
    Document d = Read(doc, faults);
    // Tested before the first Create, so a refused document leaves no half-built tutorial to
    // remove.
    if (!faults.empty()) {
        for (const std::string& f : faults)
            zv::Log::Error("TeachContent: " + f);
        return nullptr;
    }
    zv::GameObject* root = zv::GameObject::Create("TeachManager");
    if (parent) root->GetTransform().SetParent(parent, false);
    // The scripts first, so that a manager switched off takes them down with its object.
    for (Script& s : d.Scripts) {
        zv::GameObject* obj = zv::GameObject::Create(s.Name.empty() ? "TeachLogic" : s.Name);
        obj->GetTransform().SetParent(&root->GetTransform(), false);
        auto* logic = obj->AddComponent<TeachLogic>();
        logic->mCondition = std::move(s.Conditions);
        logic->mStep = std::move(s.Steps);
        // Called once both lists are in place, as it would otherwise work on an empty script.
        logic->UpdateLogic();
    }
    auto* manager = root->AddComponent<TeachManager>();
    manager->AutoStartTeach = d.AutoStartTeach;
    if (!d.Overlay.empty()) manager->UITeach = OverlayFrom(d.Overlay, d.SortOrder);
    return root;
}

zv::GameObject* TeachContent::Load(std::string_view key, zv::Transform* parent) {
    const std::optional<std::string> text = zv::Content::LoadText(std::string(key) + ".json");
    if (!text) {
        zv::Log::ErrorF("TeachContent: no tutorial at {}", key);
        return nullptr;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        zv::Log::ErrorF("TeachContent: {} is not JSON", key);
        return nullptr;
    }
    return Build(doc, parent);
}
