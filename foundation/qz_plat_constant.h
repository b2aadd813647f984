// QZPlatConstant: the scripts' two process-wide switches (the application is quitting; the game
// runs together with the hall). Only the scripts read and write them, on the main thread.
#pragma once

class QZPlatConstant {
 public:
  static inline bool IsQuitGame = false;
  static inline bool isWithHall = true;
};
