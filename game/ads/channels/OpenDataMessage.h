#pragma once
#include <string>

// A message to a ranking service; the game builds none on these platforms.
struct OpenDataMessage {
    std::string type;
    std::string shareTicket;
    int score = 0;
};
