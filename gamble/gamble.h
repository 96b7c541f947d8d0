// The gamble: a win staked on the colour or the suit of a drawn ace, collected or lost.
#pragma once

struct Seam;

class Gamble {
  public:
    explicit Gamble(Seam& seam);

  private:
    Seam& m_seam;
};
