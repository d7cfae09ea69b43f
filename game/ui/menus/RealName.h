#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class Button;
class HttpRequest;
class InputField;
} // namespace zv
class UIManagers;

// The identity-verification overlay: the player's name and 18-character identity number are
// checked by the verification service over https; a pass is remembered with the birth date
// the number holds (never the number itself), and the minors' play-time rule then decides
// whether the player goes on or meets the over-time panel, from which the game can be quit.
// Esc does not close it: the overlay swallows the key.
class RealName : public UIMenuBase {
public:
    static constexpr int ID_LENGTH = 18;
    static constexpr int MIN_NAME_LENGTH = 2;
    static constexpr std::string_view APP_NAME = "Zervane";

    zv::Ref<zv::InputField> IDInputFied;
    zv::Ref<zv::InputField> NameInputFied;
    // 0: the number is not 18 characters; 1: the name is shorter than 2; 2: the check failed.
    std::array<zv::Ref<zv::GameObject>, 3> ErrorTips;
    zv::Ref<zv::Button> Confirm;
    zv::Ref<zv::GameObject> OverTime;
    zv::Ref<zv::Button> QuitButton;

    // Lets screen assets name "RealName" (with its "MenuID").
    static void RegisterKind();
    // With OpenRealName on: whether a screen that leads into play must show the overlay now
    // (the player is not verified, or is a minor outside the allowed hour).
    static bool NeedsOverlay();
    // What the main menu and the set-up page do at each entry: adds the overlay when it is
    // needed, or shows it anew when it already stands.
    static void ShowIfNeeded(UIManagers& manager);
    // The service's reply passes when, blanks (space, tab, CR, LF) trimmed from both ends and
    // a leading byte-order mark removed, it is one or more decimal digits within int range.
    static bool ReplyPasses(std::string_view reply);

    void Setup() override;
    void Init() override;
    void CorrectIDInput(const std::string& value);
    void CorrectNameInput(const std::string& value);
    void OnClickVerify();
    void QuitGame();

    bool RequestInFlight() const { return m_Request != nullptr; }

private:
    void SetError(int index, bool shown);
    void UpdateConfirm(bool acceptable);
    zv::Routine WaitForReply(std::shared_ptr<zv::HttpRequest> request, std::string identity);
    void Completed(const zv::HttpRequest& request, const std::string& identity);

    std::shared_ptr<zv::HttpRequest> m_Request;
};
