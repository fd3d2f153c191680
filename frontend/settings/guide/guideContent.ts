// The guide's fixed text: eight topics, each explaining one screen, and four common problems.

export interface GuideTopic {
  id: string;
  title: string;
  /** The screen the topic explains. */
  route: string;
  intro: string;
  steps: readonly [string, string, string, string];
  tip?: string;
}

export interface GuideQuestion {
  question: string;
  answer: string;
}

export const GUIDE_TOPICS: readonly GuideTopic[] = [
  {
    id: "mulai",
    title: "Mulai & pilih toko",
    route: "/pengaturan",
    intro:
      "Setelah masuk, siapkan toko Anda terlebih dahulu. Data setiap toko terpisah, jadi pastikan toko yang aktif sudah benar sebelum mulai berjualan.",
    steps: [
      "Masuk dengan email dan kata sandi atau dengan akun Google.",
      "Selesaikan panduan penyiapan toko: isi nama toko, lalu tambahkan logo dan anggota tim bila perlu.",
      "Ganti toko yang aktif melalui pemilih toko di sidebar atau di bagian atas layar.",
      "Ubah nama dan logo toko kapan saja di halaman Pengaturan.",
    ],
    tip: "Jika halaman kosong setelah masuk, periksa koneksi dan pastikan akun Anda menjadi anggota toko yang dipilih.",
  },
  {
    id: "produk",
    title: "Produk & stok",
    route: "/produk",
    intro:
      "Daftar produk menyimpan harga jual, harga pokok, stok, deskripsi, foto, dan harga bundle setiap barang.",
    steps: [
      "Tekan Tambah Produk, lalu isi nama, harga, harga pokok (HPP), stok, dan data bundle.",
      "Cari produk lewat kotak pencarian, lalu tekan Edit untuk mengubah datanya.",
      "Saat mengubah stok produk yang sudah ada, tuliskan alasan penyesuaiannya dan periksa riwayat stok.",
      "Ekspor daftar produk ke CSV, XLSX, atau PDF melalui tombol Export.",
    ],
    tip: "Stok berkurang otomatis setelah checkout tersimpan. Jika transaksi dibatalkan oleh admin, seluruh stoknya dikembalikan.",
  },
  {
    id: "kasir",
    title: "Menjual di Kasir",
    route: "/kasir",
    intro:
      "Kasir menjumlahkan isi keranjang, memeriksa stok saat transaksi disimpan, lalu menampilkan hasilnya beserta tombol cetak struk.",
    steps: [
      "Pilih produk untuk memasukkannya ke keranjang, lalu atur jumlahnya.",
      "Jika perlu, masukkan kode diskon atau berikan diskon langsung.",
      "Pilih metode pembayaran Tunai, QRIS, transfer bank, atau kredit, pastikan uang sudah diterima, lalu tekan Proses Pembayaran.",
      "Cetak struk atau lanjutkan ke transaksi berikutnya; keranjang baru dikosongkan setelah transaksi tersimpan.",
    ],
    tip: "Pilihan QRIS dan transfer hanya mencatat metode pembayaran. Tavelo belum memverifikasi pembayaran ke bank atau penyedia QRIS.",
  },
  {
    id: "diskon",
    title: "Diskon & bundle",
    route: "/diskon",
    intro:
      "Kode diskon berlaku untuk satu produk atau seluruh keranjang, sedangkan diskon langsung diatur saat checkout.",
    steps: [
      "Tambahkan diskon dengan nama, kode unik, persentase, dan cakupannya.",
      "Untuk diskon satu produk, pilih produk yang mendapat potongan.",
      "Di Kasir, masukkan kode diskon dan tunggu sampai kode selesai divalidasi.",
      "Harga bundle diatur di formulir produk sebagai harga per barang setelah jumlah minimum bundle tercapai.",
    ],
  },
  {
    id: "transaksi",
    title: "Transaksi, retur & ekspor",
    route: "/transaksi",
    intro:
      "Halaman Transaksi menyimpan riwayat penjualan lengkap dengan detail, cetak ulang struk, pencarian, filter periode, dan ekspor.",
    steps: [
      "Saring transaksi berdasarkan tanggal atau cari dengan nomor transaksi.",
      "Buka detail transaksi untuk melihat isinya dan mencetak ulang struk transaksi yang masih aktif.",
      "Administrator dapat membatalkan seluruh transaksi dengan alasan; stoknya kembali dan transaksi tetap tercatat sebagai dibatalkan.",
      "Ekspor seluruh hasil filter untuk laporan atau arsip.",
    ],
    tip: "Pembatalan saat ini berlaku untuk seluruh transaksi. Retur sebagian per item belum tersedia.",
  },
  {
    id: "pengeluaran",
    title: "Pengeluaran",
    route: "/pengeluaran",
    intro: "Catat semua biaya operasional toko agar gambaran usaha Anda lebih lengkap.",
    steps: [
      "Tekan tombol tambah untuk mencatat pengeluaran baru.",
      "Isi jumlah, tanggal, kategori, deskripsi, dan metode pembayaran.",
      "Tinjau pengeluaran per periode atau lewat pencarian, lalu ubah atau hapus catatan yang keliru.",
      "Ekspor catatan pengeluaran untuk arsip.",
    ],
  },
  {
    id: "ringkasan",
    title: "Ringkasan usaha",
    route: "/ringkasan",
    intro:
      "Ringkasan menampilkan pendapatan, laba dari harga pokok, pengeluaran, dan kinerja produk bagi administrator.",
    steps: [
      "Pilih periode yang ingin dilihat.",
      "Bandingkan angka-angka utama dengan grafik harian.",
      "Baca daftar produk terlaris dan produk yang perlu perhatian.",
      "Ingat bahwa transaksi yang dibatalkan tidak dihitung dalam ringkasan.",
    ],
    tip: "Laba di aplikasi dihitung dari harga jual dikurangi harga pokok dan diskon; gunakan catatan pengeluaran untuk membaca kondisi usaha secara menyeluruh.",
  },
  {
    id: "pengaturan",
    title: "Pengaturan, tim & printer",
    route: "/pengaturan",
    intro:
      "Administrator mengelola toko dan anggotanya, sedangkan koneksi printer diatur di setiap perangkat.",
    steps: [
      "Perbarui nama dan logo toko.",
      "Lihat anggota tim dan ubah perannya; pastikan selalu ada minimal satu administrator.",
      "Atur printer thermal dan lakukan uji cetak sebelum toko buka.",
      "Gunakan toko aktif yang sama di setiap perangkat.",
    ],
    tip: "Aplikasi desktop dan web memerlukan koneksi ke layanan cloud untuk menyimpan transaksi. Jangan mengandalkan mode offline.",
  },
];

export const GUIDE_QUESTIONS: readonly GuideQuestion[] = [
  {
    question: "Pembayaran belum berhasil disimpan",
    answer:
      "Jangan langsung memulai transaksi baru. Periksa daftar transaksi dan koneksi Anda. Jika transaksi tidak ada di daftar, ulangi pembayaran dari keranjang yang masih tersimpan.",
  },
  {
    question: "Stok tidak sesuai",
    answer:
      "Administrator dapat membuka Produk → Edit → riwayat stok, lalu mencatat penyesuaian stok dengan alasan yang jelas.",
  },
  {
    question: "Struk tidak tercetak",
    answer:
      'Periksa daya dan koneksi printer di Pengaturan, lalu buka transaksinya dan pilih "Cetak struk" lagi.',
  },
  {
    question: "Laporan belum sesuai",
    answer:
      "Periksa toko yang aktif dan rentang tanggal yang dipilih. Transaksi yang dibatalkan tetap ada di riwayat, tetapi tidak dihitung sebagai penjualan di ringkasan.",
  },
];
