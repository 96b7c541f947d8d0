// The jackpot feature: the flag phase, the ball's run round the board, the prize show
// and its payment.
#pragma once

struct Seam;

class JackpotFeature {
  public:
    explicit JackpotFeature(Seam& seam);

    // The flag phase; until the feature is built it gives the game straight back.
    void tmrbell_Timer();
    void tmrdecidejackpot_Timer();
    void tmrshowjackpot_Timer();

  private:
    Seam& m_seam;
};
