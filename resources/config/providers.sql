-- Publishing presets. Every host here is a fictional example; "[Other]" stands for
-- a provider the user types in by hand. A "(FREE)" name opens the free web space window
-- and fills in nothing: once signed up, the user chooses the same provider's plain row.
INSERT INTO Providers (provider, list, free, ftp_destination, ftp_root, account_address, Description, Homepage, Joining_Page) VALUES
    ('[Other]', -1, 0, NULL, NULL, NULL, NULL, NULL, NULL),
    ('Harbour Web Hosting', -1, 0, 'ftp.harbour-hosting.example', '/public_html/',
     'http://www.harbour-hosting.example/~[username]/', 'Paid web space with your own domain.',
     'http://www.harbour-hosting.example/', 'http://www.harbour-hosting.example/join/'),
    ('Meadow Net', -1, 0, 'upload.meadownet.example', '/',
     'http://[username].meadownet.example/', 'Web space that comes with a Meadow Net account.',
     'http://www.meadownet.example/', 'http://www.meadownet.example/signup/'),
    ('PebblePages (FREE)', -1, -1, 'ftp.pebblepages.example', '/htdocs/',
     'http://www.pebblepages.example/[username]/', 'Free web space of 50 MB, with a small banner on each page.',
     'http://www.pebblepages.example/', 'http://www.pebblepages.example/register/'),
    ('Acorn Free Sites (FREE)', -1, -1, 'ftp.acornfree.example', '/',
     'http://[username].acornfree.example/', 'Free web space for clubs and families.',
     'http://www.acornfree.example/', 'http://www.acornfree.example/new-account/'),
    ('PebblePages', -1, 0, 'ftp.pebblepages.example', '/htdocs/',
     'http://www.pebblepages.example/[username]/', NULL, NULL, NULL),
    ('Acorn Free Sites', -1, 0, 'ftp.acornfree.example', '/',
     'http://[username].acornfree.example/', NULL, NULL, NULL),
    ('Kestrel''s Web Space', -1, 0, 'ftp.kestrel-web.example', '/www/',
     'http://www.kestrel-web.example/[username]/', 'Web space for small businesses.',
     'http://www.kestrel-web.example/', 'http://www.kestrel-web.example/order/');

INSERT INTO Submit_Categories (Category) VALUES
    ('Arts'), ('Business'), ('Clubs and Societies'), ('Computers'), ('Education'), ('Family'),
    ('Food and Drink'), ('Health'), ('Hobbies'), ('Home and Garden'), ('Music'), ('News'),
    ('Personal'), ('Science'), ('Shopping'), ('Sports'), ('Travel');
