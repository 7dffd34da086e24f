// A program outside the project: it keeps a coupling in a new catalogue, reads it back and draws a PNG.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include <korvane/korvane.hpp>
#include <korvane/render/CairoBitmap.hpp>
#include <korvane/render/CairoGraphics.hpp>

int main() {
    using namespace korvane;
    try {
        DataBase::CreateNewDataBase("consumer.db");
        // The calls on Couplings take no file name, so the catalogue just created has to be named
        // here before the first of them.
        SqlQuery::dataBaseName = "consumer.db";
        sCoupling coupling;
        coupling.size = 7;
        coupling.TkN = 640;
        Couplings::Add(coupling);
        const auto all = Couplings::GetAllDetails();
        // The size is tested first, so all[0] is not read when the list came back empty.
        if (all.size() != 1 || all[0].TkN != 640) {
            std::cerr << "consumer: the coupling did not come back\n";
            return 1;
        }

        CairoBitmap picture(40, 30);
        CairoGraphics g(picture);
        g.FillRectangle(SolidBrush{Colors::Red}, 0, 0, 40, 30);
        // Drawing is finished before the picture is saved, so that the file holds the red
        // rectangle.
        g.Finish();
        picture.SavePng("consumer.png");
        std::ifstream png("consumer.png", std::ios::binary);
        // Eight zero bytes stand ready for the eight-byte PNG signature. A missing or shorter file
        // leaves zeros in place, so the comparison below fails without a separate check on the
        // stream.
        std::string magic(8, '\0');
        png.read(magic.data(), 8);
        if (magic != "\x89PNG\r\n\x1a\n") {
            std::cerr << "consumer: consumer.png is not a PNG\n";
            return 1;
        }
        std::cout << "korvane " << Version << ": coupling " << all[0].size << ", picture " << picture.Width() << " x "
                  << picture.Height() << '\n';
    } catch (const Error& e) {
        std::cerr << "consumer: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
