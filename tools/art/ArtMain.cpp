// Redraws the game's sprites and armature sheets from code:
//   zv_art <content folder>
// Everything under <content>/sprites and <content>/SkeletonData is replaced, and
// <content>/sprites/README.md lists what each file is. The output is the same on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/art/Hub.h"
#include "tools/art/Hud.h"
#include "tools/art/Interface.h"
#include "tools/art/Items.h"
#include "tools/art/MenuForms.h"
#include "tools/art/Menus.h"
#include "tools/art/Panels.h"
#include "tools/art/RestPhase.h"
#include "tools/art/Rewards.h"
#include "tools/art/Screens.h"
#include "tools/art/Teach.h"
#include "tools/art/Units.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content folder>\n", argv[0]);
        return 2;
    }
    const fs::path content = argv[1];
    if (!fs::is_directory(content)) {
        std::fprintf(stderr, "not a folder: %s\n", argv[1]);
        return 2;
    }
    std::error_code ec;
    fs::remove_all(content / "sprites", ec);
    fs::remove_all(content / "SkeletonData", ec);
    fs::create_directories(content / "sprites");

    std::vector<art::Written> written;
    if (!art::WriteUnits(content.string(), written) || !art::WriteItems(content.string(), written) ||
        !art::WriteInterface(content.string(), written) || !art::WriteScreens(content.string(), written) ||
        !art::WritePanels(content.string(), written) || !art::WriteTeach(content.string(), written) ||
        !art::WriteMenuForms(content.string(), written) || !art::WriteHud(content.string(), written) ||
        !art::WriteMenus(content.string(), written) || !art::WriteRestPhase(content.string(), written) ||
        !art::WriteRewards(content.string(), written) || !art::WriteHub(content.string(), written)) {
        std::fprintf(stderr, "could not write the art under %s\n", argv[1]);
        return 1;
    }

    std::ofstream readme(content / "sprites" / "README.md");
    readme
        << "# Sprites and armatures\n\n"
           "Drawn from code by tools/art (`zv_art content`); do not edit by hand, change the generator and "
           "run it "
           "again. Paths are content paths. Loose sprites are drawn at 1 pixel = 0.25 local units with the "
           "pivot at "
           "the centre; weapons point right. Armatures (SkeletonData/<name>/<name>_ske.json, _tex.json and "
           "_tex.png) stand on their root at the feet, face right, and carry the animations \"Idle\", "
           "\"Walk\", "
           "\"Shoot\" (frame events \"StartShoot\" and \"Shoot\") and \"Die\" (frame events "
           "\"DeactivateBurningSpread\" and \"DeathAniamtionFinished\"); the player armature adds \"Walk2\", "
           "\"Failed\", \"Failed_Hand\", \"Win_02_Hand\", \"Start_02_Hand\", \"End_Hand\" and "
           "\"End_02_Hand\", the "
           "rest-phase characters have \"Idle\" and \"Npc_Start\". Interface sprites (sprites/ui) are drawn "
           "at 1 pixel per canvas unit of the 640 x 1136 screen, in one style: ink outline, round corners, a "
           "light band on top and a darker lip below.\n\n"
           "| file | what it is |\n|---|---|\n";
    for (const art::Written& w : written)
        readme << "| " << w.Path << " | " << w.What << " |\n";
    if (!readme) {
        std::fprintf(stderr, "could not write the list of sprites\n");
        return 1;
    }
    std::printf("%zu files and armatures written under %s\n", written.size(), argv[1]);
    return 0;
}
