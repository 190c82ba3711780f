// Made-up TAXSIM 35 input for the batch tests and benchmark: households of
// every filing status with wages, businesses, interest, dividends, gains and
// losses, pensions, social security, unemployment, itemized deductions and
// child care in varied amounts, the same rows for the same seed. With
// badEvery, every badEvery-th row is one the batch refuses (another year, a
// word where a number belongs, an unknown mstat).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

class TaxsimRows {
  public:
    explicit TaxsimRows(uint64_t seed, int badEvery = 0) : state_(seed * 2654435761u + 1), badEvery_(badEvery) {}

    static std::string header() {
        return "taxsimid,year,state,mstat,page,sage,depx,age1,age2,age3,pwages,swages,psemp,ssemp,intrec,"
               "dividends,stcg,ltcg,pensions,gssi,ui,proptax,mortgage,otheritem,childcare\n";
    }

    // Row number id (from 1), with its "\n".
    std::string row(int id) {
        int mstat = pick({1, 1, 1, 2, 2, 2, 6, 8});
        bool joint = mstat == 2;
        int page = 18 + below(70), sage = joint ? 18 + below(70) : 0;
        int depx = mstat == 8 ? 0 : below(4);
        int ages[3] = {};
        for (int k = 0; k < depx && k < 3; k++) ages[k] = 1 + below(20);
        std::string year = "1993", mstatText = std::to_string(mstat), pwages = cents(sometimes(3, 150000));
        if (badEvery_ > 0 && id % badEvery_ == 0) {
            switch (id / badEvery_ % 3) {
            case 0: year = "1992"; break;
            case 1: pwages = "12a"; break;
            default: mstatText = "3"; break;
            }
        }
        std::string s = std::to_string(id) + "," + year + ",0," + mstatText + "," + std::to_string(page) + "," +
                        std::to_string(sage) + "," + std::to_string(depx);
        for (int a : ages) s += "," + std::to_string(a);
        s += "," + pwages + "," + cents(joint ? sometimes(2, 90000) : 0);
        int profit = sometimes(5, 70000);
        if (below(4) == 0) profit -= 8000;  // now and then a loss
        s += "," + std::to_string(profit);
        s += "," + std::to_string(joint ? sometimes(5, 40000) : 0);
        s += "," + std::to_string(sometimes(2, 6000));
        s += "," + std::to_string(sometimes(3, 8000));
        int gain = sometimes(4, 9000);
        gain -= sometimes(4, 6000);
        s += "," + std::to_string(gain);  // stcg
        gain = sometimes(3, 60000);
        gain -= sometimes(6, 5000);
        s += "," + std::to_string(gain);  // ltcg
        s += "," + std::to_string(page > 55 ? sometimes(2, 30000) : 0);
        s += "," + std::to_string(page > 61 ? sometimes(2, 16000) : 0);
        s += "," + std::to_string(sometimes(6, 9000));
        s += "," + std::to_string(sometimes(2, 7000));
        s += "," + std::to_string(sometimes(2, 16000));
        s += "," + std::to_string(sometimes(2, 9000));
        s += "," + std::to_string(depx > 0 ? sometimes(2, 6000) : 0) + "\n";
        return s;
    }

  private:
    uint64_t state_;
    int badEvery_;
    uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    int pick(std::initializer_list<int> values) { return values.begin()[below(static_cast<int>(values.size()))]; }
    // 0 in one case of n, else up to most.
    int sometimes(int n, int most) { return below(n) == 0 ? 0 : below(most + 1); }
    // An amount with cents now and then.
    std::string cents(int dollars) {
        if (dollars == 0 || below(3) != 0) return std::to_string(dollars);
        int c = below(100);
        return std::to_string(dollars) + (c < 10 ? ".0" : ".") + std::to_string(c);
    }
};
